#include "services/AuthService.h"

#include "api/AccessTokenAdapter.h"
#include "api/AccountApiClient.h"
#include "services/AuthChanges.h"
#include "storage/JwtTokenHelper.h"
#include "storage/KeychainHelper.h"
#include "services/FavoritesService.h"

#include <QCoroThread>
#include <QDebug>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>

namespace quenvia {

namespace {

constexpr auto anonymousSubject = "00000000-0000-0000-0000-000000000000";

struct State
{
    std::mutex mutex;
    // The store given by useKeychain; none: the process-wide one.
    std::shared_ptr<KeychainHelper> keychain;
    std::optional<AuthInfo> authInfo;
    std::optional<QString> deviceId;
    quint64 revision = 0;
};

State &state()
{
    static State s;
    return s;
}

// Call with the lock held.
KeychainHelper &keychain(State &s)
{
    return s.keychain ? *s.keychain : KeychainHelper::standard();
}

// The same, for use after the lock is let go: stays valid if useKeychain replaces it meanwhile.
std::shared_ptr<KeychainHelper> keychainHandle(State &s)
{
    if (s.keychain)
        return s.keychain;
    // The process-wide helper is never freed: a handle that owns nothing.
    return std::shared_ptr<KeychainHelper>(std::shared_ptr<void>(), &KeychainHelper::standard());
}

// Loads the pair from the keychain while the cache is empty. Call with the lock held.
const std::optional<AuthInfo> &cachedAuthInfo(State &s)
{
    if (!s.authInfo)
        s.authInfo = keychain(s).read<AuthInfo>(KeychainHelper::keychainService(), KeychainHelper::authAccount());
    return s.authInfo;
}

void storeAuthInfo(State &s, const QString &authToken, const std::optional<QString> &refreshToken)
{
    s.authInfo = AuthInfo{authToken, refreshToken};
    ++s.revision;
    keychain(s).save(*s.authInfo, KeychainHelper::keychainService(), KeychainHelper::authAccount());
    AuthChanges::announce();
}

void removeAuthInfo(State &s)
{
    keychain(s).remove(KeychainHelper::keychainService(), KeychainHelper::authAccount());
    s.authInfo.reset();
    ++s.revision;
    AuthChanges::announce();
}

std::optional<QString> claim(std::string_view name)
{
    const auto authInfo = AuthService::getAuthInfo();
    if (!authInfo)
        return std::nullopt;
    return JwtTokenHelper::stringClaim(authInfo->authToken, name);
}

// "Optional(\"…\")", the way the id lines have always read.
QString debugForm(const QString &id)
{
    return QStringLiteral("Optional(\"%1\")").arg(id);
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isCanonicalUuid(const QString &text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? c != u'-' : !isHexDigit(c))
            return false;
    }
    return true;
}

// Decimal digits with an optional sign and nothing else; none on overflow.
std::optional<qint64> parseInteger(const QString &text)
{
    qsizetype start = 0;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-'))
        start = 1;
    if (start == text.size())
        return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (!isDigit(text.at(i)))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<AuthInfo> AuthService::getAuthInfo()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    return cachedAuthInfo(s);
}

void AuthService::saveAuthInfo(const QString &authToken, const std::optional<QString> &refreshToken)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    storeAuthInfo(s, authToken, refreshToken);
}

void AuthService::logout()
{
    {
        State &s = state();
        std::lock_guard lock(s.mutex);
        removeAuthInfo(s);
    }
    // The next account or profile must not see this one's favourites.
    FavoritesService::clearStoredFavorites();
}

QCoro::Task<bool> AuthService::removeAuthInfoForGoodOffThread()
{
    auto removed = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<QThread> worker(QThread::create([removed] { *removed = removeAuthInfoForGood(); }));
    worker->start();
    co_await qCoro(worker.get()).waitForFinished();
    co_return removed->load();
}

AuthService::Snapshot AuthService::snapshot()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    return Snapshot{cachedAuthInfo(s), s.revision};
}

bool AuthService::saveAuthInfoIfUnchanged(quint64 expected, const QString &authToken,
                                          const std::optional<QString> &refreshToken)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    if (s.revision != expected)
        return false;
    storeAuthInfo(s, authToken, refreshToken);
    return true;
}

bool AuthService::removeAuthInfoForGood()
{
    State &s = state();
    // The keychain may take its whole wait: not under the lock every request's
    // bearer needs. A pair stored meanwhile (a refresh) is removed in the next round.
    for (int round = 0; round < 3; ++round) {
        quint64 revision = 0;
        std::shared_ptr<KeychainHelper> store;
        {
            std::lock_guard lock(s.mutex);
            revision = s.revision;
            store = keychainHandle(s);
        }
        if (!store->removeForGood(KeychainHelper::keychainService(), KeychainHelper::authAccount()))
            return false;
        std::lock_guard lock(s.mutex);
        if (s.revision != revision)
            continue;
        s.authInfo.reset();
        ++s.revision;
        AuthChanges::announce();
        return true;
    }
    return false;
}

bool AuthService::removeAuthInfoIfUnchanged(quint64 expected)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    if (s.revision != expected)
        return false;
    removeAuthInfo(s);
    return true;
}

bool AuthService::isAuthorized()
{
    const auto subject = claim("sub");
    return subject && *subject != QLatin1String(anonymousSubject);
}

std::optional<QUuid> AuthService::getProfileId()
{
    const auto text = claim("profileId");
    if (!text || !isCanonicalUuid(*text))
        return std::nullopt;
    return QUuid::fromString(*text);
}

std::optional<qint64> AuthService::getCountryId()
{
    const auto text = claim("countryId");
    if (!text)
        return std::nullopt;
    return parseInteger(*text);
}

std::optional<QString> AuthService::getAccountId()
{
    return claim("accountId");
}

bool AuthService::hasSubscription()
{
    const auto subscriptions = claim("subscriptions");
    return subscriptions && !subscriptions->isEmpty();
}

std::optional<QString> AuthService::getDeviceId()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    if (s.deviceId)
        return s.deviceId;

    // An item holding JSON null or an empty text is no id: a new one is made.
    const auto stored = keychain(s).read<QString>(KeychainHelper::keychainService(), KeychainHelper::deviceIdAccount());
    if (stored) {
        qInfo().noquote() << "Get deviceId from keyChain " + debugForm(*stored);
        // Kept for the run: a token call must not wait for the keychain each time.
        s.deviceId = stored;
        return stored;
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    s.deviceId = id;
    keychain(s).save(id, KeychainHelper::keychainService(), KeychainHelper::deviceIdAccount());
    qInfo().noquote() << "Save deviceId to keyChain " + debugForm(id);
    return id;
}

QCoro::Task<bool> AuthService::refreshToken()
{
    if (!getAuthInfo()) {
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
    if (!switched) {
        qInfo().noquote() << "Error on request to change profile";
        co_return false;
    }
    // The favourites cached so far belong to the previous profile.
    FavoritesService::clearStoredFavorites();

    if (!getAuthInfo()) {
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
    if (getProfileId() != id) {
        qInfo().noquote() << "Error on request to change profile";
        co_return false;
    }
    co_return true;
}

void AuthService::useKeychain(std::shared_ptr<KeychainStore> store)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.keychain = store ? std::make_shared<KeychainHelper>(std::move(store)) : nullptr;
    s.authInfo.reset();
    s.deviceId.reset();
    ++s.revision;
}

void AuthService::resetCachesForTesting()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.authInfo.reset();
    s.deviceId.reset();
    ++s.revision;
}

} // namespace quenvia
