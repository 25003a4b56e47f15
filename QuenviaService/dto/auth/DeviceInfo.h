/*
 * Describes the device in one record that the login, refresh and device-code bodies embed as their
 * "device" member. A changed key here therefore changes all of those bodies at once.
 */
#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// The description of the box and the app sent with every login and token call.
struct DeviceInfo
{
    QString uniqueId;
    // Free text: the service expects "AppleTV", not a DeviceType raw value.
    QString deviceType;
    QString name;
    QString model;
    QString manufacturer;
    QString osName;
    QString osVersion;
    // The one member that may be unset; the others are plain strings, which start out null and
    // carry no separate unset state.
    std::optional<QString> appVersion;

    // Needed because the constructor below suppresses the implicit default one, and the records
    // that embed a DeviceInfo default-construct it.
    DeviceInfo() = default;
    // Seven strings in a row: swapping two arguments still compiles, so keep to the declared
    // order.
    DeviceInfo(QString uniqueId, QString deviceType, QString name, QString model, QString manufacturer,
               QString osName, QString osVersion, std::optional<QString> appVersion)
        : uniqueId(std::move(uniqueId)), deviceType(std::move(deviceType)), name(std::move(name)),
          model(std::move(model)), manufacturer(std::move(manufacturer)), osName(std::move(osName)),
          osVersion(std::move(osVersion)), appVersion(std::move(appVersion))
    {
    }

    bool operator==(const DeviceInfo &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("uniqueId", &DeviceInfo::uniqueId),
                          wire::field("deviceType", &DeviceInfo::deviceType),
                          wire::field("name", &DeviceInfo::name),
                          wire::field("model", &DeviceInfo::model),
                          wire::field("manufacturer", &DeviceInfo::manufacturer),
                          wire::field("osName", &DeviceInfo::osName),
                          wire::field("osVersion", &DeviceInfo::osVersion),
                          wire::field("appVersion", &DeviceInfo::appVersion)};
    }
};

} // namespace quenvia
