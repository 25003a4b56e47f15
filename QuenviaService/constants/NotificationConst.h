#pragma once
#include "constants/BundleConst.h"

#include <QLatin1String>
#include <QString>

namespace quenvia::NotificationConst {

// The app-wide alert: posted with text values under titleKey (never empty) and messageKey.
inline constexpr QLatin1String customInfo{"CustomInfo"};
inline constexpr QLatin1String titleKey{"title"};
inline constexpr QLatin1String messageKey{"message"};

// The logged-out notice's name: the bundle identifier followed by ".loggedOut".
inline QString loggedOut()
{
    return QLatin1String(BundleConst::identifier) + QLatin1String(".loggedOut");
}

} // namespace quenvia::NotificationConst
