#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// A phone login body keyed by device id; the phone login sends LoginPhoneRequest instead.
struct PhoneLoginRequest
{
    QString phone;
    QString code;
    QString deviceId;

    PhoneLoginRequest() = default;
    PhoneLoginRequest(QString phone, QString code, QString deviceId)
        : phone(std::move(phone)), code(std::move(code)), deviceId(std::move(deviceId))
    {
    }

    bool operator==(const PhoneLoginRequest &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("phone", &PhoneLoginRequest::phone),
                          wire::field("code", &PhoneLoginRequest::code),
                          wire::field("deviceId", &PhoneLoginRequest::deviceId)};
    }
};

} // namespace quenvia
