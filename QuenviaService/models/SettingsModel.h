#pragma once
#include "models/DeviceModel.h"

#include <QString>

#include <vector>

namespace quenvia {

// What the settings screen shows once loaded.
struct SettingsModel
{
    // An external login of provider "apple" is connected to the account.
    bool isAppleConnected = false;
    // The registered devices other than browsers, in the service's order.
    std::vector<DeviceModel> devices;
    // This application's short version.
    QString appVersion;
};

} // namespace quenvia
