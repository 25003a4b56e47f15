/*
 * Holds an access token and a refresh token with the dates of issue and expiry, each under a key
 * equal to its member name.
 */
#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// The token pair that the logins and token calls answer.
struct JwtTokenResponse
{
    QString accessToken;
    QString refreshToken;
    // A date, like issuedAt.
    QDateTime expiresIn;
    QDateTime issuedAt;

    JwtTokenResponse() = default;
    // The two tokens share a type, as do the two dates, so a swapped pair compiles unnoticed.
    // Expiry comes before issue here.
    JwtTokenResponse(QString accessToken, QString refreshToken, QDateTime expiresIn, QDateTime issuedAt)
        : accessToken(std::move(accessToken)), refreshToken(std::move(refreshToken)), expiresIn(std::move(expiresIn)), issuedAt(std::move(issuedAt))
    {
    }

    // Dates compare as moments: 12:00 UTC equals 14:00 at UTC+2.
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
