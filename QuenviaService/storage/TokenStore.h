#pragma once
#include "platform/keychain/KeychainStore.h"
#include "storage/AuthInfo.h"
#include "storage/Identity.h"
#include "storage/KeyValueCache.h"

#include <QString>
#include <QUuid>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace quenvia {

// This device's session with the service: the token pair every API request
// carries and the device id, both kept in the keychain under
// KeychainHelper::keychainService() (the Secret Service unless useKeychain
// gave another store) and cached in memory for the run; who is watching, read
// from the stored access token's claims. Every change of who is watching (see
// Identity) moves the identity generation on, empties the per-identity cache
// area and is announced through IdentityChanges; a renewal of the same
// identity's pair is not such a change. Type-level only.
//
// The caches are guarded by one lock, so any thread may call; in this app the
// callers run on the main thread. Nothing here logs a token or a claim.
class TokenStore
{
public:
    // The cached pair, else the keychain item "auth" (loaded into the cache);
    // none when there is no item or it does not decode.
    static std::optional<AuthInfo> getAuthInfo();
    // Caches the pair and writes it to the keychain (what cannot be written
    // stays in the cache for the run).
    static void saveAuthInfo(const QString &authToken, const std::optional<QString> &refreshToken);
    // The pair goes (keychain and cache), for the given reason; the device id stays.
    static void removeAuthInfo(IdentityChange::Reason reason = IdentityChange::Reason::signOut);
    // The sign-out of the settings screen: removes the pair only once the
    // keychain item is gone for good, then empties the cache. False when the
    // keychain could not confirm that (locked, not answering): then nothing
    // changed and the pair stays. A pair that never reached a lasting keychain
    // (it lives in this run's memory only) is always removed. May wait for the
    // keychain's bounded time (the token lock is not held meanwhile): call it
    // off the main thread.
    static bool removeAuthInfoForGood();
    // removeAuthInfoForGood on a thread of its own, so the caller's thread does
    // not wait for the keychain meanwhile.
    static QCoro::Task<bool> removeAuthInfoForGoodOffThread();

    // The pair with its revision. Every change of the stored pair (save,
    // sign-out, removal) moves the revision on, so a token call can tell
    // whether the pair it started from is still the one stored.
    struct Snapshot
    {
        std::optional<AuthInfo> authInfo;
        quint64 revision = 0;
    };
    static Snapshot snapshot();
    // Saves the pair only while the revision is still `expected`.
    static bool saveAuthInfoIfUnchanged(quint64 expected, const QString &authToken,
                                        const std::optional<QString> &refreshToken);
    // Removes the pair the service refused (keychain and cache) only while the
    // revision is still `expected`.
    static bool removeAuthInfoIfUnchanged(quint64 expected);

    // Signed in unless the access token's "sub" is the all-zero id or missing.
    static bool isAuthorized();
    static std::optional<QUuid> getProfileId();
    static std::optional<qint64> getCountryId();
    static std::optional<QString> getAccountId();
    static bool hasSubscription();

    // Who the stored pair says is watching.
    static Identity identity();
    // Moved on by every change of identity in this run (not by the first look):
    // what was loaded under another generation belongs to someone else. Touches
    // no keychain.
    static quint64 identityGeneration();

    // The cache area of what belongs to who is watching (favourites): emptied
    // on every change of identity, and at the first look of a run when it was
    // filled for another identity.
    static constexpr const char *identityCacheName = "quenvyl-identity";
    // That area, opened once who is watching is settled for this run (so what an earlier run
    // left there for someone else is gone); none when it cannot be made.
    static std::shared_ptr<KeyValueCache> openIdentityCache();
    // Empties that area (under the options' root; the default: the user's
    // cache location) and moves the identity cache generation on, so a fetch
    // started before does not store its answer. False when a file stayed.
    static bool dropIdentityCaches(const KeyValueCache::Options &options = {});
    // Moved on by every drop of the identity cache area.
    static quint64 identityCacheGeneration();

    // The id that names this installation to the service: made on first use,
    // kept across sign-outs and restarts. The keychain holds it; a copy in the
    // app's data folder keeps it when the keychain cannot (the keychain's wins
    // when both exist). Not a secret.
    static std::optional<QString> getDeviceId();

    // False once the keychain fell back to this run's memory: a sign-in will
    // not survive a restart. Touches no keychain.
    static bool keepsSession();

    // The keychain the pair and the device id are kept in from now on; none:
    // the process-wide Secret Service one, the default. Forgets the caches, as
    // a new run would (the composition root's AppServices::use calls it).
    static void useKeychain(std::shared_ptr<KeychainStore> store);
    // The store useKeychain was given last; none: the Secret Service one.
    static std::shared_ptr<KeychainStore> keychainStore();
};

} // namespace quenvia
