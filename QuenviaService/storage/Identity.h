#pragma once
#include <QMetaType>
#include <QString>

namespace quenvia {

// Who is watching, as the stored access token says: the account and the
// profile, or nobody (an anonymous session or none). Every per-identity cache
// and screen follows a change of it.
struct Identity
{
    // Empty while nobody is signed in.
    QString accountId;
    // The profile the token names; empty when it names none.
    QString profileId;

    bool isAnonymous() const { return accountId.isEmpty(); }
    bool operator==(const Identity &) const = default;
};

struct IdentityChange
{
    enum class Reason {
        // A pair of another account (or the first one) was stored.
        signIn,
        // The viewer signed out on this device.
        signOut,
        // The service refused the stored session; the app goes on anonymously.
        rejected,
        // The same account's pair now names another profile.
        profileSwitch,
    };

    Identity previous;
    Identity current;
    Reason reason = Reason::signIn;
    // The token store's identity generation once this change was made.
    quint64 generation = 0;
};

} // namespace quenvia

Q_DECLARE_METATYPE(quenvia::IdentityChange)
