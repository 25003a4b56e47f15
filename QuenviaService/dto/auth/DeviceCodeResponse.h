/*
 * Joins a generated code with the device it belongs to and its expiry moment; the device travels
 * as a nested object with its own keys.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/auth/DeviceInfo.h"

namespace quenvia {

// The answer of the device-code generation.
struct DeviceCodeResponse
{
    DeviceInfo device;
    QString code;
    QDateTime expireDate;

    DeviceCodeResponse() = default;
    // Arguments are taken by value and moved in, so a caller passing temporaries pays for no deep
    // copy.
    DeviceCodeResponse(DeviceInfo device, QString code, QDateTime expireDate)
        : device(std::move(device)), code(std::move(code)), expireDate(std::move(expireDate))
    {
    }

    bool operator==(const DeviceCodeResponse &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("device", &DeviceCodeResponse::device),
                          wire::field("code", &DeviceCodeResponse::code),
                          wire::field("expireDate", &DeviceCodeResponse::expireDate)};
    }
};

} // namespace quenvia
