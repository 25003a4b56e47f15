#pragma once
#include "models/ModelIdentity.h"
#include "dto/enums/DeviceType.h"

#include <QString>

#include <optional>

namespace quenvia {

// One device registered on the account, as the settings screen lists it.
struct DeviceModel
{
    // Keyed by id text on the settings screen, whatever the other fields hold.
    using IdentifiedById = void;

    // The device's unique id as registered with the service, not its record id.
    QString id;
    DeviceType deviceType = DeviceType::browser;
    QString name;
    QString model;
    QString manufacturer;
    QString osName;
    QString osVersion;
    std::optional<QString> appVersion;
};

} // namespace quenvia
