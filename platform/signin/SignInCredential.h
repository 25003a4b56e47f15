#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

namespace quenvia {

// The parts of a person's name the platform account shares, each only when
// the user agreed to share it.
struct SignInPersonName
{
    std::optional<QString> givenName;
    std::optional<QString> familyName;
    std::optional<QString> nickname;

    bool operator==(const SignInPersonName &) const = default;
};

// What the platform's account sign-in hands back on success.
struct SignInCredential
{
    // The platform can also answer with a saved password instead of an
    // account credential; only the account kind carries an identity token.
    enum class Kind { platformAccount, password };

    Kind kind = Kind::platformAccount;
    // The identity token as the platform delivers it: raw bytes, meant to be
    // UTF-8 text.
    std::optional<QByteArray> identityToken;
    std::optional<QString> email;
    // None when the platform shared no name at all.
    std::optional<SignInPersonName> fullName;

    bool operator==(const SignInCredential &) const = default;
};

} // namespace quenvia
