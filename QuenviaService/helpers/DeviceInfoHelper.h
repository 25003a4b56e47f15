#pragma once
#include "dto/auth/DeviceInfo.h"

#include <QString>

#include <optional>

namespace quenvia {

struct DeviceFacts;

// The device description sent with every login, token refresh and anonymous
// authorisation. Built afresh on each call; nothing is cached here.
struct DeviceInfoHelper
{
    // The description with this box's facts and the app's version. The device id is
    // the token store's (TokenStore::getDeviceId()); none gives an empty uniqueId.
    static DeviceInfo deviceInfo(const std::optional<QString> &deviceId);
    // The same from given facts and version (absent version: the key is left out).
    static DeviceInfo deviceInfo(const std::optional<QString> &deviceId, const DeviceFacts &facts,
                                 const std::optional<QString> &appVersion);
    // The app's version from the build; none when the build gives none.
    static std::optional<QString> appVersion();
};

} // namespace quenvia
