#pragma once
#include "../WireCodec.h"

namespace quenvia {

// The token pair that the logins and token calls answer.
struct JwtTokenResponse
{
    QString accessToken;
    QString refreshToken;
    // A date, like issuedAt.
    QDateTime expiresIn;
    QDateTime issuedAt;

    bool operator==(const JwtTokenResponse &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("accessToken", &JwtTokenResponse::accessToken),
                          wire::field("refreshToken", &JwtTokenResponse::refreshToken),
                          wire::field("expiresIn", &JwtTokenResponse::expiresIn),
                          wire::field("issuedAt", &JwtTokenResponse::issuedAt)};
    }
};

} // namespace quenvia
