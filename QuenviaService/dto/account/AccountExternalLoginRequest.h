#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// The body that carries the identity token of a platform login.
struct AccountExternalLoginRequest
{
    QString idToken;

    AccountExternalLoginRequest() = default;
    explicit AccountExternalLoginRequest(QString idToken)
        : idToken(std::move(idToken))
    {
    }

    bool operator==(const AccountExternalLoginRequest &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("idToken", &AccountExternalLoginRequest::idToken)};
    }
};

} // namespace quenvia
