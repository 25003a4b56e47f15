#pragma once
#include "dto/enums/DeviceType.h"

#include <QLatin1String>
#include <QString>

namespace quenvia {

// Image-asset names of the profile tiles and the device rows.
struct IconHelper
{
    static constexpr QLatin1String profileAdd{"profileAdd"};
    static constexpr QLatin1String profileAddSelected{"profileAddSelected"};
    static constexpr QLatin1String profileChild{"profileChild"};
    static constexpr QLatin1String profileChildSelected{"profileChildSelected"};
    static constexpr QLatin1String profileUser{"profileUser"};
    static constexpr QLatin1String profileUserSelected{"profileUserSelected"};
    static constexpr QLatin1String mobile{"mobile"};
    static constexpr QLatin1String tvos{"tvos"};
    static constexpr QLatin1String pc{"pc"};

    // Phones and iPads give "mobile", the Apple TV "tvos", everything else "pc".
    static QString deviceIcon(DeviceType type);
};

} // namespace quenvia
