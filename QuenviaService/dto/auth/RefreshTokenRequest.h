/*
 * Sends both tokens of the current pair with the device description, so a refresh carries the same
 * device object as a login.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/auth/DeviceInfo.h"

namespace quenvia {

// The body of the token refresh.
struct RefreshTokenRequest
{
    QString accessToken;
    // An empty text when none is stored.
    QString refreshToken;
    DeviceInfo device;

    RefreshTokenRequest() = default;
    // The access token goes first, as in JwtTokenResponse, so values can be passed on in the same
    // order; a swap would compile.
    RefreshTokenRequest(QString accessToken, QString refreshToken, DeviceInfo device)
        : accessToken(std::move(accessToken)), refreshToken(std::move(refreshToken)), device(std::move(device))
    {
    }

    bool operator==(const RefreshTokenRequest &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("accessToken", &RefreshTokenRequest::accessToken),
                          wire::field("refreshToken", &RefreshTokenRequest::refreshToken),
                          wire::field("device", &RefreshTokenRequest::device)};
    }
};

} // namespace quenvia
