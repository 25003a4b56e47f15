#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// Kind of a device registered on the account.
// Persisted and sent on the wire: add cases only at the end.
enum class DeviceType {
    browser,
    androidPhone,
    androidTablet,
    androidTV,
    iPhone,
    iPad,
    appleTV,
};

template <>
struct EnumTraits<DeviceType>
{
    static constexpr std::array<EnumCase<DeviceType>, 7> cases{
        EnumCase<DeviceType>{DeviceType::browser, "browser", "browser"},
        EnumCase<DeviceType>{DeviceType::androidPhone, "androidPhone", "androidPhone"},
        EnumCase<DeviceType>{DeviceType::androidTablet, "androidTablet", "androidTablet"},
        EnumCase<DeviceType>{DeviceType::androidTV, "androidTV", "androidTV"},
        EnumCase<DeviceType>{DeviceType::iPhone, "iPhone", "iPhone"},
        EnumCase<DeviceType>{DeviceType::iPad, "iPad", "iPad"},
        EnumCase<DeviceType>{DeviceType::appleTV, "appleTV", "appleTV"},
    };
};

} // namespace quenvia
