#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// One outside login linked to the account.
struct AccountExternalLoginDto
{
    // "apple" for the platform account.
    QString provider;
    QString providerKey;
    QString providerEmail;

    bool operator==(const AccountExternalLoginDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("provider", &AccountExternalLoginDto::provider),
                          wire::field("providerKey", &AccountExternalLoginDto::providerKey),
                          wire::field("providerEmail", &AccountExternalLoginDto::providerEmail)};
    }
};

} // namespace quenvia
