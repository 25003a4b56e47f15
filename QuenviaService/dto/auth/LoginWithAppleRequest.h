/*
 * Pairs an identity token with the device description, in the same nested form as the phone login.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/auth/DeviceInfo.h"

namespace quenvia {

// The body of the Sign in with Apple login.
struct LoginWithAppleRequest
{
    QString idToken;
    DeviceInfo device;

    LoginWithAppleRequest() = default;
    // Both arguments are moved into the members, so the parameters must not be read in a body
    // added later.
    LoginWithAppleRequest(QString idToken, DeviceInfo device)
        : idToken(std::move(idToken)), device(std::move(device))
    {
    }

    bool operator==(const LoginWithAppleRequest &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("idToken", &LoginWithAppleRequest::idToken),
                          wire::field("device", &LoginWithAppleRequest::device)};
    }
};

} // namespace quenvia
