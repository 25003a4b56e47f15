/*
 * Sends a phone number and its code together with the device description, which is nested as an
 * object of its own.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/auth/DeviceInfo.h"

namespace quenvia {

// The body of the phone-number login.
struct LoginPhoneRequest
{
    QString phone;
    QString code;
    DeviceInfo device;

    LoginPhoneRequest() = default;
    // Phone and code are both strings, so their order matters. Each parameter hides its member and
    // is left moved-from.
    LoginPhoneRequest(QString phone, QString code, DeviceInfo device)
        : phone(std::move(phone)), code(std::move(code)), device(std::move(device))
    {
    }

    bool operator==(const LoginPhoneRequest &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("phone", &LoginPhoneRequest::phone),
                          wire::field("code", &LoginPhoneRequest::code),
                          wire::field("device", &LoginPhoneRequest::device)};
    }
};

} // namespace quenvia
