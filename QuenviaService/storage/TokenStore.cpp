#include "storage/TokenStore.h"

#include "storage/IdentityChanges.h"
#include "storage/JwtTokenHelper.h"
#include "storage/KeychainHelper.h"

#include <QCoroThread>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>

namespace quenvia {

namespace {

constexpr auto anonymousSubject = "00000000-0000-0000-0000-000000000000";
// The file of the device id's copy in the app's data folder.
constexpr auto deviceIdCopyName = "deviceId";
// The entry of the identity area that says whose entries it holds.
constexpr auto identityStampKey = "identity";

struct State
{
    std::mutex mutex;
    // The store given by useKeychain; none: the process-wide one.
    std::shared_ptr<KeychainHelper> keychain;
    std::shared_ptr<KeychainStore> store;
    std::optional<AuthInfo> authInfo;
    // Whether the cached pair was read from or written to a keychain that lasts beyond the run.
    bool pairLasts = false;
    std::optional<QString> deviceId;
    quint64 revision = 0;
    // Who was watching when last looked at; unknown until the first look of the run.
    std::optional<Identity> identity;
    // Whether the run was told that the keychain cannot keep the session.
    bool toldNotKept = false;
};

State &state()
{
    static State s;
    return s;
}

std::atomic<quint64> identityGenerationCounter{0};
std::atomic<quint64> identityCacheGenerationCounter{0};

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

std::optional<QString> claimOf(const std::optional<AuthInfo> &authInfo, std::string_view name)
{
    if (!authInfo)
        return std::nullopt;
    return JwtTokenHelper::stringClaim(authInfo->authToken, name);
}

bool authorizedBy(const std::optional<AuthInfo> &authInfo)
{
    const auto subject = claimOf(authInfo, "sub");
    return subject && *subject != QLatin1String(anonymousSubject);
}

Identity identityOf(const std::optional<AuthInfo> &authInfo)
{
    if (!authorizedBy(authInfo))
        return {};
    Identity identity;
    // A token without an account id still names someone: its subject stands in.
    identity.accountId = claimOf(authInfo, "accountId").value_or(claimOf(authInfo, "sub").value_or(QString()));
    if (identity.accountId.isEmpty())
        identity.accountId = QStringLiteral("-");
    identity.profileId = claimOf(authInfo, "profileId").value_or(QString()).toLower();
    return identity;
}

// What the identity area's stamp holds for an identity: a digest, so no id is written in clear.
QString stampOf(const Identity &identity)
{
    if (identity.isAnonymous())
        return QStringLiteral("anonymous");
    const QByteArray text = (identity.accountId + QLatin1Char('\n') + identity.profileId).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

// Empties the identity area unless it was filled for `identity`, and stamps it with `identity`.
void settleIdentityArea(const Identity &identity, bool changed)
{
    const auto area = KeyValueCache::open(QString::fromLatin1(TokenStore::identityCacheName));
    if (!area)
        return;
    const QString stamp = stampOf(identity);
    const QString key = QString::fromLatin1(identityStampKey);
    if (!changed && area->read<QString>(key) == stamp)
        return;
    TokenStore::dropIdentityCaches();
    area->write(key, stamp, std::nullopt);
}

IdentityChange::Reason reasonFor(const Identity &previous, const Identity &current,
                                 std::optional<IdentityChange::Reason> removal)
{
    using Reason = IdentityChange::Reason;
    if (current.isAnonymous())
        return removal.value_or(Reason::signOut);
    if (previous.isAnonymous() || previous.accountId != current.accountId)
        return Reason::signIn;
    return Reason::profileSwitch;
}

// Once the keychain fell back to memory, the run is told once. Call with the lock held.
void noteKeychainReach(State &s)
{
    if (s.toldNotKept || keychain(s).isPersistent())
        return;
    s.toldNotKept = true;
    IdentityChanges::announceSessionNotKept();
}

// After the cached pair changed (or was first loaded): a new identity moves the generation on,
// empties the identity area and is announced. Call with the lock held.
void settle(State &s, std::optional<IdentityChange::Reason> removal = std::nullopt)
{
    const Identity current = identityOf(s.authInfo);
    if (!s.identity) {
        // The first look of the run: nothing on screen belongs to anyone yet.
        s.identity = current;
        settleIdentityArea(current, false);
        return;
    }
    if (*s.identity == current)
        return;
    IdentityChange change;
    change.previous = *s.identity;
    change.current = current;
    change.reason = reasonFor(change.previous, current, removal);
    change.generation = ++identityGenerationCounter;
    s.identity = current;
    settleIdentityArea(current, true);
    IdentityChanges::announce(change);
}

// Loads the pair from the keychain while the cache is empty. Call with the lock held.
const std::optional<AuthInfo> &cachedAuthInfo(State &s)
{
    if (!s.authInfo) {
        s.authInfo = keychain(s).read<AuthInfo>(KeychainHelper::keychainService(), KeychainHelper::authAccount());
        s.pairLasts = s.authInfo && keychain(s).isPersistent();
        noteKeychainReach(s);
        settle(s);
    }
    return s.authInfo;
}

void storeAuthInfo(State &s, const QString &authToken, const std::optional<QString> &refreshToken)
{
    if (!s.identity)
        cachedAuthInfo(s);
    s.authInfo = AuthInfo{authToken, refreshToken};
    ++s.revision;
    keychain(s).save(*s.authInfo, KeychainHelper::keychainService(), KeychainHelper::authAccount());
    s.pairLasts = keychain(s).isPersistent();
    noteKeychainReach(s);
    settle(s);
}

void dropAuthInfo(State &s, IdentityChange::Reason reason)
{
    if (!s.identity)
        cachedAuthInfo(s);
    s.authInfo.reset();
    s.pairLasts = false;
    ++s.revision;
    settle(s, reason);
}

void removeStoredAuthInfo(State &s, IdentityChange::Reason reason)
{
    keychain(s).remove(KeychainHelper::keychainService(), KeychainHelper::authAccount());
    dropAuthInfo(s, reason);
}

std::optional<QString> claim(std::string_view name)
{
    return claimOf(TokenStore::getAuthInfo(), name);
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

// The copy of the device id in the app's data folder: one line, the id.
QString deviceIdCopyPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QLatin1String(deviceIdCopyName);
}

std::optional<QString> deviceIdCopy()
{
    QFile file(deviceIdCopyPath());
    if (file.fileName().isEmpty() || file.size() > 64 || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString id = QString::fromLatin1(file.readAll()).trimmed();
    if (!isCanonicalUuid(id))
        return std::nullopt;
    return id;
}

void keepDeviceIdCopy(const QString &id)
{
    if (deviceIdCopy() == id)
        return;
    const QString path = deviceIdCopyPath();
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(id.toLatin1() + '\n') > 0)
        file.commit();
}

} // namespace

std::optional<AuthInfo> TokenStore::getAuthInfo()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    return cachedAuthInfo(s);
}

void TokenStore::saveAuthInfo(const QString &authToken, const std::optional<QString> &refreshToken)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    storeAuthInfo(s, authToken, refreshToken);
}

void TokenStore::removeAuthInfo(IdentityChange::Reason reason)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    removeStoredAuthInfo(s, reason);
}

QCoro::Task<bool> TokenStore::removeAuthInfoForGoodOffThread()
{
    auto removed = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<QThread> worker(QThread::create([removed] { *removed = removeAuthInfoForGood(); }));
    worker->start();
    co_await qCoro(worker.get()).waitForFinished();
    co_return removed->load();
}

TokenStore::Snapshot TokenStore::snapshot()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    return Snapshot{cachedAuthInfo(s), s.revision};
}

bool TokenStore::saveAuthInfoIfUnchanged(quint64 expected, const QString &authToken,
                                         const std::optional<QString> &refreshToken)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    if (s.revision != expected)
        return false;
    storeAuthInfo(s, authToken, refreshToken);
    return true;
}

bool TokenStore::removeAuthInfoForGood()
{
    State &s = state();
    // The keychain may take its whole wait: not under the lock every request's
    // bearer needs. A pair stored meanwhile (a refresh) is removed in the next round.
    for (int round = 0; round < 3; ++round) {
        quint64 revision = 0;
        bool lasts = false;
        std::shared_ptr<KeychainHelper> store;
        {
            std::lock_guard lock(s.mutex);
            cachedAuthInfo(s);
            revision = s.revision;
            lasts = s.pairLasts;
            store = keychainHandle(s);
        }
        // A session that lives in this run's memory only goes whatever the keychain says:
        // a keyring the remote cannot unlock must not keep the viewer signed in.
        if (lasts) {
            if (!store->removeForGood(KeychainHelper::keychainService(), KeychainHelper::authAccount()))
                return false;
        } else {
            store->remove(KeychainHelper::keychainService(), KeychainHelper::authAccount());
        }
        std::lock_guard lock(s.mutex);
        if (s.revision != revision)
            continue;
        dropAuthInfo(s, IdentityChange::Reason::signOut);
        return true;
    }
    return false;
}

bool TokenStore::removeAuthInfoIfUnchanged(quint64 expected)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    if (s.revision != expected)
        return false;
    removeStoredAuthInfo(s, IdentityChange::Reason::rejected);
    return true;
}

bool TokenStore::isAuthorized()
{
    return authorizedBy(getAuthInfo());
}

std::optional<QUuid> TokenStore::getProfileId()
{
    const auto text = claim("profileId");
    if (!text || !isCanonicalUuid(*text))
        return std::nullopt;
    return QUuid::fromString(*text);
}

std::optional<qint64> TokenStore::getCountryId()
{
    const auto text = claim("countryId");
    if (!text)
        return std::nullopt;
    return parseInteger(*text);
}

std::optional<QString> TokenStore::getAccountId()
{
    return claim("accountId");
}

bool TokenStore::hasSubscription()
{
    const auto subscriptions = claim("subscriptions");
    return subscriptions && !subscriptions->isEmpty();
}

Identity TokenStore::identity()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    cachedAuthInfo(s);
    return s.identity.value_or(Identity());
}

quint64 TokenStore::identityGeneration()
{
    return identityGenerationCounter.load();
}

std::shared_ptr<KeyValueCache> TokenStore::openIdentityCache()
{
    identity();
    return KeyValueCache::open(QString::fromLatin1(identityCacheName));
}

bool TokenStore::dropIdentityCaches(const KeyValueCache::Options &options)
{
    ++identityCacheGenerationCounter;
    return KeyValueCache::removeArea(QString::fromLatin1(identityCacheName), options);
}

quint64 TokenStore::identityCacheGeneration()
{
    return identityCacheGenerationCounter.load();
}

std::optional<QString> TokenStore::getDeviceId()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    if (s.deviceId)
        return s.deviceId;

    // An item holding JSON null or an empty text is no id: a new one is made.
    const auto stored = keychain(s).read<QString>(KeychainHelper::keychainService(), KeychainHelper::deviceIdAccount());
    noteKeychainReach(s);
    if (stored) {
        qInfo().noquote() << "Get deviceId from keyChain " + debugForm(*stored);
        // Kept for the run: a token call must not wait for the keychain each time.
        s.deviceId = stored;
        keepDeviceIdCopy(*stored);
        return stored;
    }
    // Without the keychain's, the copy keeps this box one device to the service.
    const QString id = deviceIdCopy().value_or(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    s.deviceId = id;
    keychain(s).save(id, KeychainHelper::keychainService(), KeychainHelper::deviceIdAccount());
    qInfo().noquote() << "Save deviceId to keyChain " + debugForm(id);
    keepDeviceIdCopy(id);
    noteKeychainReach(s);
    return id;
}

bool TokenStore::keepsSession()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    return keychain(s).isPersistent();
}

std::shared_ptr<KeychainStore> TokenStore::keychainStore()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    return s.store;
}

void TokenStore::useKeychain(std::shared_ptr<KeychainStore> store)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.keychain = store ? std::make_shared<KeychainHelper>(store) : nullptr;
    s.store = std::move(store);
    s.authInfo.reset();
    s.pairLasts = false;
    s.deviceId.reset();
    s.identity.reset();
    s.toldNotKept = false;
    ++s.revision;
}

} // namespace quenvia
