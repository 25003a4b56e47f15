#pragma once
#include "platform/keychain/KeychainStore.h"
#include "services/AuthInfo.h"

#include <QString>
#include <QUuid>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace quenvia {

// This device's session with the service: the token pair every API request
// carries and the device id, both kept in the keychain under
// KeychainHelper::keychainService() (the Secret Service unless useKeychain
// gave another store) and cached in memory for the run. The
// claims are read from the stored access token on demand. Type-level only.
//
// The caches are guarded by one lock, so any thread may call; in this app the
// callers run on the main thread. Nothing here logs a token or a claim.
class AuthService
{
public:
    // The cached pair, else the keychain item "auth" (loaded into the cache);
    // none when there is no item or it does not decode.
    static std::optional<AuthInfo> getAuthInfo();
    // Caches the pair and writes it to the keychain (what cannot be written
    // stays in the cache for the run).
    static void saveAuthInfo(const QString &authToken, const std::optional<QString> &refreshToken);
    // Signs out on this device: the pair goes (keychain and cache) and the
    // cached favourites with it; the device id stays. No server call.
    static void logout();
    // The sign-out of the settings screen: removes the pair only once the
    // keychain item is gone for good, then empties the cache. False when the
    // keychain could not confirm that (locked, not answering): then nothing
    // changed and the pair stays. Favourites are left to the caller. May wait
    // for the keychain's bounded time (the token lock is not held meanwhile):
    // call it off the main thread.
    static bool removeAuthInfoForGood();
    // removeAuthInfoForGood on a thread of its own, so the caller's thread does
    // not wait for the keychain meanwhile.
    static QCoro::Task<bool> removeAuthInfoForGoodOffThread();

    // Signed in unless the access token's "sub" is the all-zero id or missing.
    static bool isAuthorized();
    static std::optional<QUuid> getProfileId();
    static std::optional<qint64> getCountryId();
    static std::optional<QString> getAccountId();
    static bool hasSubscription();

    // The id that names this installation to the service: made and stored on
    // first use, kept across sign-outs.
    static std::optional<QString> getDeviceId();

    // Renews the pair through the adapter's one refresh call (joining it when
    // it is already under way). True when that call stored a new pair.
    static QCoro::Task<bool> refreshToken();
    // Switches this device to the profile and renews the pair. True only when
    // the switch was accepted and the new pair names that profile.
    static QCoro::Task<bool> changeProfile(QUuid id);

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
    // Removes the pair (keychain and cache) only while the revision is still `expected`.
    static bool removeAuthInfoIfUnchanged(quint64 expected);

    // The keychain the pair and the device id are kept in from now on (the
    // token adapter reads and writes them through here too); none: the
    // process-wide Secret Service one, the default. Forgets the caches, as a
    // new run would.
    static void useKeychain(std::shared_ptr<KeychainStore> store);

    // Tests: forgets the in-memory caches, so the next use reads the keychain
    // again as a new run of the app would.
    static void resetCachesForTesting();
};

} // namespace quenvia
