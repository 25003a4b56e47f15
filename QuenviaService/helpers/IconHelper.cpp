/*
 * Chooses a device's icon name by grouping device types; a value outside the listed enumerators
 * also gets the "pc" icon.
 */
#include "helpers/IconHelper.h"

namespace quenvia {

QString IconHelper::deviceIcon(DeviceType type)
{
    switch (type) {
    case DeviceType::androidPhone:
    case DeviceType::iPhone:
    case DeviceType::iPad:
        return mobile;
    case DeviceType::appleTV:
        return tvos;
    case DeviceType::browser:
    case DeviceType::androidTablet:
    case DeviceType::androidTV:
        return pc;
    }
    return pc;
}

} // namespace quenvia
