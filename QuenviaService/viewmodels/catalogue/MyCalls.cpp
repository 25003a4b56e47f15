/*
 * Supplies a session call that reads TokenStore anew each time, with an empty profile when none is
 * stored.
 */
#include "viewmodels/catalogue/MyCalls.h"

#include "storage/TokenStore.h"

namespace quenvia {

MyCalls MyCalls::from(const AppServices &)
{
    MyCalls calls;
    calls.session = [] {
        const auto profile = TokenStore::getProfileId();
        return Session{TokenStore::isAuthorized(), profile ? profile->toString(QUuid::WithoutBraces) : QString()};
    };
    return calls;
}

} // namespace quenvia
