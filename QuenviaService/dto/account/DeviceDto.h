/*
 * Describes a registered device as a plain value, with a static table that maps each wire key to
 * the member holding its value. Identity, dates and device type are plain members, while the
 * descriptive texts are optional, so a device without a name or model can still be represented.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/enums/DeviceType.h"

namespace quenvia {

// One device registered on the account.
struct DeviceDto
{
    // Plain text, not a UUID.
    QString id;
    QDateTime createdDate;
    QDateTime lastActivityDate;
    QString uniqueId;
    // The braces give the enum its zero value; without them a default-constructed device would
    // hold an indeterminate one, and comparing it would be undefined.
    DeviceType deviceType{};
    std::optional<QString> name;
    std::optional<QString> model;
    std::optional<QString> manufacturer;
    std::optional<QString> osName;
    std::optional<QString> osVersion;
    std::optional<QString> appVersion;

    bool operator==(const DeviceDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &DeviceDto::id),
                          wire::field("createdDate", &DeviceDto::createdDate),
                          wire::field("lastActivityDate", &DeviceDto::lastActivityDate),
                          wire::field("uniqueId", &DeviceDto::uniqueId),
                          wire::field("deviceType", &DeviceDto::deviceType),
                          wire::field("name", &DeviceDto::name),
                          wire::field("model", &DeviceDto::model),
                          wire::field("manufacturer", &DeviceDto::manufacturer),
                          wire::field("osName", &DeviceDto::osName),
                          wire::field("osVersion", &DeviceDto::osVersion),
                          wire::field("appVersion", &DeviceDto::appVersion)};
    }
};

} // namespace quenvia
