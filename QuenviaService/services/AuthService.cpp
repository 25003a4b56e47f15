/*
 * Signs out, renews the stored token pair and switches the profile, with the local state kept in
 * TokenStore. A switch goes in a fixed order: the server call, dropping what was cached for the
 * old identity, a renewal begun after the switch, and a check of the profile id now stored. A step
 * that reports failure gives one log line and false.
 */
#include "services/AuthService.h"

#include "api/AccessTokenAdapter.h"
#include "api/AccountApiClient.h"
#include "storage/TokenStore.h"

#include <QDebug>

namespace quenvia {

void AuthService::logout()
{
    TokenStore::removeAuthInfo(IdentityChange::Reason::signOut);
}

QCoro::Task<bool> AuthService::refreshToken()
{
    if (!TokenStore::getAuthInfo()) {
        qInfo().noquote() << "Error when getting AuthInfo from device storage";
        co_return false;
    }
    const auto adapter = AccessTokenAdapter::shared();
    const TokenCallOutcome outcome = co_await adapter->refreshToken();
    if (outcome.stored())
        co_return true;
    qInfo().noquote() << "Error on request to refresh token";
    co_return false;
}

QCoro::Task<bool> AuthService::changeProfile(QUuid id)
{
    const AccountApiClient client;
    const bool switched = co_await client.changeProfile(id);
    // A refused switch returns before the caches are dropped, so what is cached for the current
    // profile stays.
    if (!switched) {
        qInfo().noquote() << "Error on request to change profile";
        co_return false;
    }
    // The service serves the new profile from now on, whatever the renewal brings.
    TokenStore::dropIdentityCaches();

    // From here on, false no longer means that nothing changed: the switch was accepted and the
    // identity caches are already gone.
    if (!TokenStore::getAuthInfo()) {
        qInfo().noquote() << "Error when getting AuthInfo from device storage";
        co_return false;
    }
    // A refresh that began before the switch would still name the old profile.
    const auto adapter = AccessTokenAdapter::shared();
    const TokenCallOutcome outcome = co_await adapter->refreshToken(AccessTokenAdapter::Join::startedAfterNow);
    if (!outcome.stored()) {
        qInfo().noquote() << "Error on request to refresh token";
        co_return false;
    }
    // A stored pair alone does not prove the switch; the id in the store must equal the asked one.
    if (TokenStore::getProfileId() != id) {
        qInfo().noquote() << "Error on request to change profile";
        co_return false;
    }
    co_return true;
}

} // namespace quenvia
