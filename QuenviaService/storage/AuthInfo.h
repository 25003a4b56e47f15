#pragma once
#include "dto/WireCodec.h"

#include <QString>

#include <optional>

namespace quenvia {

// The stored token pair: the access token (a JWT) and the refresh token.
// Kept as JSON in the keychain item "auth".
struct AuthInfo
{
    QString authToken;
    std::optional<QString> refreshToken;

    // Both tokens present and non-empty: only such a pair can be refreshed.
    bool isComplete() const { return !authToken.isEmpty() && refreshToken && !refreshToken->isEmpty(); }

    bool operator==(const AuthInfo &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("authToken", &AuthInfo::authToken),
                          wire::field("refreshToken", &AuthInfo::refreshToken)};
    }
};

} // namespace quenvia
