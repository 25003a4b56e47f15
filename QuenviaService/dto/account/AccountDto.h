/*
 * Holds the account record together with the table that ties each member to its wire key.
 * wireFields() pairs a key string with a pointer to member, so generic code can walk an instance's
 * fields without naming them. Subscriptions, devices and external logins are nested records held
 * by value, so copying an account copies them too.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/account/AccountExternalLoginDto.h"
#include "dto/account/DeviceDto.h"
#include "dto/subscription/SubscriptionDto.h"

namespace quenvia {

// The signed-in user's account.
struct AccountDto
{
    QUuid id;
    std::optional<QString> email;
    std::optional<bool> emailConfirmed;
    std::optional<QString> username;
    std::optional<QString> phone;
    std::optional<bool> phoneConfirmed;
    QDateTime createdDate;
    std::vector<SubscriptionDto> subscriptions;
    std::vector<DeviceDto> devices;
    // A missing list and an empty one are different values: nullopt does not compare equal to an
    // engaged empty vector.
    std::optional<std::vector<QString>> roles;
    std::optional<std::vector<AccountExternalLoginDto>> externalLogins;

    bool operator==(const AccountDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &AccountDto::id),
                          wire::field("email", &AccountDto::email),
                          wire::field("emailConfirmed", &AccountDto::emailConfirmed),
                          wire::field("username", &AccountDto::username),
                          wire::field("phone", &AccountDto::phone),
                          wire::field("phoneConfirmed", &AccountDto::phoneConfirmed),
                          wire::field("createdDate", &AccountDto::createdDate),
                          wire::field("subscriptions", &AccountDto::subscriptions),
                          wire::field("devices", &AccountDto::devices),
                          wire::field("roles", &AccountDto::roles),
                          wire::field("externalLogins", &AccountDto::externalLogins)};
    }
};

} // namespace quenvia
