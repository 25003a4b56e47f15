/*
 * Delivers a one-time token with the user it is for and the moment it expires.
 */
#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// The answer of the one-time web token call.
struct OnetimeTokenResponse
{
    // As text.
    QString userId;
    QString token;
    QDateTime expireDate;

    OnetimeTokenResponse() = default;
    // User id comes before token; both are strings, so the compiler does not catch a swap.
    OnetimeTokenResponse(QString userId, QString token, QDateTime expireDate)
        : userId(std::move(userId)), token(std::move(token)), expireDate(std::move(expireDate))
    {
    }

    // Equal only when the token, user and expiry all match.
    bool operator==(const OnetimeTokenResponse &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("userId", &OnetimeTokenResponse::userId),
                          wire::field("token", &OnetimeTokenResponse::token),
                          wire::field("expireDate", &OnetimeTokenResponse::expireDate)};
    }
};

} // namespace quenvia
