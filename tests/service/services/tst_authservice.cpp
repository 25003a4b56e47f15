/*
 * Follows a sign-in through its life: reading claims from the access token, keeping the pair and
 * the device id in the keychain, refreshing, switching profile and logging out. TokenStore answers
 * from memory once it has read an item, so the tests call restart() to drop that memory and prove
 * what was really stored. Tests that talk to a server create a Peer, whose backend issues pairs
 * and whose server records requests. The token store and the refresher are shared by the whole
 * process, so init() resets the storage before each row and cleanup() waits for a running refresh.
 */
#include <QRegularExpression>
#include <QTest>

#include "AuthTestSupport.h"

#include "api/AccessTokenAdapter.h"
#include "storage/KeychainHelper.h"
#include "platform/keychain/MemoryKeychain.h"
#include "services/AuthService.h"
#include "storage/TokenStore.h"
#include "services/FavoritesService.h"

#include <QCoroTask>

using namespace quenvia;
using namespace quenvia::test;

namespace {

const QString subject = QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF");
// Written in upper case here and in lower case in the token of claims_data(). QUuid compares
// values, so the case does not matter.
const QUuid profile = QUuid::fromString(QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427"));
const QUuid otherProfile = QUuid::fromString(QStringLiteral("0E984725-C51C-4BF4-9960-E1C80E27ABA0"));

// The keychain TokenStore works on unless useKeychain() has handed it another store.
KeychainHelper &keychain()
{
    return KeychainHelper::standard();
}

// Goes past TokenStore and its memory, so it shows what the keychain itself holds.
std::optional<QByteArray> rawItem(const QString &account)
{
    return keychain().read(KeychainHelper::keychainService(), account);
}

// A new run of the app: nothing in memory, the keychain as it is.
void restart()
{
    newRun();
}

// Builds a new service for each look, so this relies on the cache outliving the service object
// that wrote to it.
bool favouritesStored()
{
    return FavoritesService().cache()->entry(QString::fromLatin1(FavoritesService::cacheKey)).has_value();
}

void storeFavourites()
{
    // Fifteen minutes of life means the entry cannot expire during a test; if it is gone later,
    // something removed it.
    QVERIFY(FavoritesService().cache()->write(QString::fromLatin1(FavoritesService::cacheKey), OrderedJson::array(),
                                              QDateTime::currentDateTimeUtc().addSecs(900)));
    // Guards the later checks that the favourites are gone, which would pass for nothing if they
    // had never been stored.
    QVERIFY(favouritesStored());
}

// A memory keychain that counts the reads.
class CountingKeychain final : public KeychainStore
{
public:
    // Public so that a test can look at an item directly without adding to reads.
    MemoryKeychain items;
    int reads = 0;

    void save(const QString &service, const QString &account, const QByteArray &data) override
    {
        items.save(service, account, data);
    }
    std::optional<QByteArray> read(const QString &service, const QString &account) override
    {
        // Counts every lookup made through the interface, including those that find nothing.
        ++reads;
        return items.read(service, account);
    }
    void remove(const QString &service, const QString &account) override { items.remove(service, account); }
    bool removeForGood(const QString &service, const QString &account) override
    {
        return items.removeForGood(service, account);
    }
    bool isPersistent() const override { return false; }
};

// Upper-case hex in groups of 8-4-4-4-12, anchored at both ends. The default QUuid::toString()
// form, in braces and lower case, does not match.
const QRegularExpression canonicalId(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));

} // namespace

Q_DECLARE_METATYPE(std::optional<QUuid>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)

class TstAuthService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Comes first so that the reset below works on the standard keychain and not on a store
        // left by the test before.
        TokenStore::useKeychain(nullptr);
        startFresh();
        // Removed by name because the device id is meant to last: even a logout leaves it in
        // place.
        keychain().remove(KeychainHelper::keychainService(), KeychainHelper::deviceIdAccount());
    }
    void cleanup()
    {
        // The refresher is shared, so a refresh still under way could write its pair into the next
        // test's storage. The macro keeps the event loop running while it waits, for up to ten
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!AccessTokenAdapter::shared()->isRefreshing(), 10000);
    }

    // Each row is one token and the five answers it must give. A claim of the wrong kind or one
    // that does not convert counts as absent, and it does not spoil the other claims.
    void claims_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("authorized");
        QTest::addColumn<std::optional<QUuid>>("profileId");
        QTest::addColumn<std::optional<qint64>>("countryId");
        QTest::addColumn<std::optional<QString>>("accountId");
        QTest::addColumn<bool>("subscription");

        // The null string tells claims() to save no pair at all.
        QTest::newRow("no pair") << QString() << false << std::optional<QUuid>() << std::optional<qint64>()
                                 << std::optional<QString>() << false;
        // A readable token alone does not mean signed in: the zero subject marks an anonymous one.
        QTest::newRow("anonymous") << makeJwt({{"sub", TokenBackend::zeroSubject}}) << false
                                   << std::optional<QUuid>() << std::optional<qint64>() << std::optional<QString>()
                                   << false;
        // The country id is text with an optional sign, so "+7" gives 7. Any non-empty
        // subscriptions text counts as having one.
        QTest::newRow("signed in")
            << makeJwt({{"sub", subject.toStdString()},
                        {"profileId", "1b4e28ba-2fa1-11d2-883f-0016d3cca427"},
                        {"countryId", "+7"},
                        {"accountId", "acc-42"},
                        {"subscriptions", "premium"}})
            << true << std::optional(profile) << std::optional<qint64>(7) << std::optional<QString>("acc-42") << true;
        // Only the presence of a text subject other than the zero one matters for being signed in,
        // while an empty subscriptions text means none.
        QTest::newRow("empty subject counts as signed in")
            << makeJwt({{"sub", ""}, {"countryId", "-3"}, {"subscriptions", ""}}) << true << std::optional<QUuid>()
            << std::optional<qint64>(-3) << std::optional<QString>() << false;
        // Values that look usable are still refused in the wrong JSON kind: the number 7 is no
        // country id and an array is no subscription.
        QTest::newRow("claims of other JSON kinds")
            << makeJwt({{"sub", 5}, {"profileId", 12}, {"countryId", 7}, {"accountId", nullptr},
                        {"subscriptions", {"premium"}}})
            << false << std::optional<QUuid>() << std::optional<qint64>() << std::optional<QString>() << false;
        // QUuid::fromString() accepts braces, so the braced form has to be turned down separately.
        // "7a" must not be read as 7.
        QTest::newRow("texts that do not convert")
            << makeJwt({{"sub", subject.toStdString()}, {"profileId", "{1b4e28ba-2fa1-11d2-883f-0016d3cca427}"},
                        {"countryId", "7a"}})
            << true << std::optional<QUuid>() << std::optional<qint64>() << std::optional<QString>() << false;
        // Larger than the greatest qint64, 9223372036854775807. The result is no value, not a
        // clamped one. There is no subject here either, so the token is not authorized.
        QTest::newRow("country id overflows") << makeJwt({{"countryId", "99999999999999999999"}}) << false
                                              << std::optional<QUuid>() << std::optional<qint64>()
                                              << std::optional<QString>() << false;
        QTest::newRow("country id sign alone") << makeJwt({{"countryId", "+"}}) << false << std::optional<QUuid>()
                                               << std::optional<qint64>() << std::optional<QString>() << false;
        // QString::toLongLong() skips leading spaces and would return 7, so the conversion has to
        // be stricter than that.
        QTest::newRow("country id with a space") << makeJwt({{"countryId", " 7"}}) << false
                                                 << std::optional<QUuid>() << std::optional<qint64>()
                                                 << std::optional<QString>() << false;
        QTest::newRow("not a token") << QStringLiteral("not-a-jwt") << false << std::optional<QUuid>()
                                     << std::optional<qint64>() << std::optional<QString>() << false;
        QTest::newRow("payload not JSON") << QStringLiteral("eyJ.bm90IGpzb24.sig") << false
                                          << std::optional<QUuid>() << std::optional<qint64>()
                                          << std::optional<QString>() << false;
    }

    void claims()
    {
        QFETCH(QString, token);
        QFETCH(bool, authorized);
        QFETCH(std::optional<QUuid>, profileId);
        QFETCH(std::optional<qint64>, countryId);
        QFETCH(std::optional<QString>, accountId);
        QFETCH(bool, subscription);
        // Tests for null and not for empty, since only the "no pair" row is meant to skip the
        // save.
        if (!token.isNull())
            TokenStore::saveAuthInfo(token, QStringLiteral("refresh"));

        // Starts after the save, so only the output of the getters is judged.
        LogCapture log;
        QCOMPARE(TokenStore::isAuthorized(), authorized);
        QCOMPARE(TokenStore::getProfileId(), profileId);
        QCOMPARE(TokenStore::getCountryId(), countryId);
        QCOMPARE(TokenStore::getAccountId(), accountId);
        QCOMPARE(TokenStore::hasSubscription(), subscription);
        // Neither the token nor its claims are printed.
        QVERIFY(log.lines().isEmpty());
    }

    void pairSurvivesARestart_data()
    {
        QTest::addColumn<std::optional<QString>>("refreshToken");
        QTest::newRow("with a refresh token") << std::optional<QString>(QStringLiteral("refresh-1"));
        QTest::newRow("without one") << std::optional<QString>();
    }

    void pairSurvivesARestart()
    {
        QFETCH(std::optional<QString>, refreshToken);
        const QString access = makeJwt({{"sub", subject.toStdString()}});
        TokenStore::saveAuthInfo(access, refreshToken);

        // A missing item becomes the text null, which parses and contains no keys, so the test
        // then fails on a comparison and not on a parse error.
        const auto json = Json::parse(rawItem(KeychainHelper::authAccount()).value_or("null").toStdString());
        // A missing refresh token leaves its key out of the JSON altogether.
        QCOMPARE(json.contains("refreshToken"), refreshToken.has_value());

        restart();
        QCOMPARE(TokenStore::getAuthInfo(), (AuthInfo{access, refreshToken}));
        QVERIFY(TokenStore::isAuthorized());
    }

    void unreadablePairIsNoPair()
    {
        // KeychainHelper::save() takes the data first, while KeychainStore::save() takes it last.
        // This item lacks authToken, without which there is no pair.
        keychain().save(QByteArrayLiteral(R"({"refreshToken":"r"})"), KeychainHelper::keychainService(),
                        KeychainHelper::authAccount());
        QVERIFY(!TokenStore::getAuthInfo());
        // Keys in any order, unknown keys ignored.
        keychain().save(QByteArrayLiteral(R"({"extra":1,"refreshToken":null,"authToken":"a"})"),
                        KeychainHelper::keychainService(), KeychainHelper::authAccount());
        // Found without a restart in between, so a failed lookup is not remembered: the keychain
        // is asked again. A null refreshToken reads the same as a missing one.
        QCOMPARE(TokenStore::getAuthInfo(), (AuthInfo{QStringLiteral("a"), std::nullopt}));
    }

    void logoutForgetsThePairAndTheFavourites()
    {
        TokenStore::saveAuthInfo(makeJwt({{"sub", subject.toStdString()}}), QStringLiteral("r"));
        // Read before the logout so that the id exists and can be compared afterwards.
        const auto deviceId = TokenStore::getDeviceId();
        storeFavourites();

        AuthService::logout();
        QVERIFY(!TokenStore::getAuthInfo());
        QVERIFY(!TokenStore::isAuthorized());
        // The checks above could be met by clearing memory alone; this one and the restart below
        // show that the stored item is gone too.
        QVERIFY(!rawItem(KeychainHelper::authAccount()));
        QVERIFY(!favouritesStored());
        restart();
        QVERIFY(!TokenStore::getAuthInfo());
        QCOMPARE(TokenStore::getDeviceId(), deviceId);
    }

    void deviceIdIsMadeOnceAndKept()
    {
        LogCapture log;
        const auto id = TokenStore::getDeviceId();
        QVERIFY(id && canonicalId.match(*id).hasMatch());
        // The second call has to come from memory: the log below holds the single line written
        // when the id was made.
        QCOMPARE(TokenStore::getDeviceId(), id);
        QCOMPARE(log.lines(), QStringList{QStringLiteral("Save deviceId to keyChain Optional(\"%1\")").arg(*id)});
        // The item is a JSON string, so the quotes are part of the stored bytes.
        QCOMPARE(rawItem(KeychainHelper::deviceIdAccount()), QByteArray('"' + id->toUtf8() + '"'));

        // The next run reads it once and keeps it.
        restart();
        QCOMPARE(TokenStore::getDeviceId(), id);
        QCOMPARE(TokenStore::getDeviceId(), id);
        const QString read = QStringLiteral("Get deviceId from keyChain Optional(\"%1\")").arg(*id);
        // mid(1) skips the line from the first save. One line for two calls shows that the second
        // did not go back to the keychain.
        QCOMPARE(log.lines().mid(1), QStringList{read});
    }

    // A store handed in serves the pair and the device id; the Secret Service is not touched.
    void givenKeychainServesTheSession()
    {
        const auto store = std::make_shared<CountingKeychain>();
        TokenStore::useKeychain(store);
        TokenStore::saveAuthInfo(QStringLiteral("a"), QStringLiteral("r"));
        const auto id = TokenStore::getDeviceId();
        QVERIFY(id);
        QVERIFY(store->items.read(KeychainHelper::keychainService(), KeychainHelper::authAccount()));
        QCOMPARE(store->items.read(KeychainHelper::keychainService(), KeychainHelper::deviceIdAccount()),
                 QByteArray('"' + id->toUtf8() + '"'));
        // Looks in the standard keychain, which must stay empty while another store is in use.
        QVERIFY(!rawItem(KeychainHelper::authAccount()));
        QVERIFY(!rawItem(KeychainHelper::deviceIdAccount()));

        // A new run over the same store: each item is read once, then served from memory.
        restart();
        // Reset after the restart so that only the new run counts. The loop makes six calls, yet
        // just two reads are expected: one for the pair and one for the device id.
        store->reads = 0;
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(TokenStore::getDeviceId(), id);
            QCOMPARE(TokenStore::getAuthInfo(), (AuthInfo{QStringLiteral("a"), QStringLiteral("r")}));
        }
        QCOMPARE(store->reads, 2);

        AuthService::logout();
        QVERIFY(!store->items.read(KeychainHelper::keychainService(), KeychainHelper::authAccount()));
        // Leads back to the standard keychain, which never received this pair.
        TokenStore::useKeychain(nullptr);
        QVERIFY(!TokenStore::getAuthInfo());
    }

    void unusableDeviceIdItemIsReplaced_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::newRow("JSON null") << QByteArray("null");
        // Valid JSON of the right kind, but an empty id is as unusable as none.
        QTest::newRow("empty text") << QByteArray(R"("")");
        QTest::newRow("a number") << QByteArray("42");
        QTest::newRow("not JSON") << QByteArray("{");
    }

    void unusableDeviceIdItemIsReplaced()
    {
        QFETCH(QByteArray, item);
        keychain().save(item, KeychainHelper::keychainService(), KeychainHelper::deviceIdAccount());
        const auto id = TokenStore::getDeviceId();
        QVERIFY(id && canonicalId.match(*id).hasMatch());
        // Shows that the replacement was written. Had the bad item stayed, the new run would have
        // made yet another id.
        restart();
        QCOMPARE(TokenStore::getDeviceId(), id);
    }

    void refreshWithoutAPairSendsNothing()
    {
        Peer peer;
        LogCapture log;
        // waitFor() runs the event loop until the coroutine ends and hands back its result.
        QVERIFY(!QCoro::waitFor(AuthService::refreshToken()));
        QCOMPARE(log.lines(), QStringList{QStringLiteral("Error when getting AuthInfo from device storage")});
        QVERIFY(peer.server.requests().empty());
    }

    void refreshStoresTheNewPair()
    {
        Peer peer;
        // Issued by the backend, which therefore knows the refresh token and will accept it.
        const auto pair = peer.backend.issueSignedIn(subject);
        TokenStore::saveAuthInfo(pair.accessToken, pair.refreshToken);
        QVERIFY(QCoro::waitFor(AuthService::refreshToken()));
        QVERIFY(TokenStore::getAuthInfo()->refreshToken != pair.refreshToken);
        restart();
        // The same check after a restart: the line before the restart proves the pair in memory,
        // this one the pair in the keychain.
        QVERIFY(TokenStore::getAuthInfo()->refreshToken != pair.refreshToken);
        QVERIFY(TokenStore::isAuthorized());
    }

    void refreshOfAPairWithoutRefreshTokenKeepsIt()
    {
        Peer peer;
        const QString access = makeJwt({{"sub", subject.toStdString()}});
        // The access token is made by hand, so the backend has issued nothing that matches it and
        // the refresh fails.
        TokenStore::saveAuthInfo(access, std::nullopt);
        LogCapture log;
        QVERIFY(!QCoro::waitFor(AuthService::refreshToken()));
        QVERIFY(log.lines().contains(QStringLiteral("Error on request to refresh token")));

        const auto requests = peer.server.requests();
        QCOMPARE(requests.size(), size_t(1));
        const auto body = Json::parse(requests.front().body);
        // A missing refresh token is sent as an empty string, and the request still goes out.
        QCOMPARE(body.at("refreshToken").get<std::string>(), std::string());
        QCOMPARE(body.at("accessToken").get<std::string>(), access.toStdString());
        // Nothing was refused that the device held, so the pair stays.
        QCOMPARE(TokenStore::getAuthInfo(), (AuthInfo{access, std::nullopt}));
    }

    // The profile is read from the access token, so switching takes two steps: tell the server,
    // then refresh to get a token that names the new profile. The pair starts on otherProfile so
    // that the change can be seen.
    void changeProfileSwitchesAndRenews()
    {
        Peer peer;
        const auto pair = peer.backend.issueSignedIn(subject, otherProfile);
        TokenStore::saveAuthInfo(pair.accessToken, pair.refreshToken);
        storeFavourites();

        QVERIFY(QCoro::waitFor(AuthService::changeProfile(profile)));
        QCOMPARE(TokenStore::getProfileId(), std::optional(profile));
        // The cached favourites are dropped along with the old profile.
        QVERIFY(!favouritesStored());
        const auto switches = peer.server.requests();
        QCOMPARE(switches.front().path, std::string("/v1/account/devices/change-profile"));
        // Comparing parsed JSON ignores spacing, but not the case of the id, which goes out in
        // upper case without braces.
        QVERIFY(Json::parse(switches.front().body) == Json::parse(R"({"id":"1B4E28BA-2FA1-11D2-883F-0016D3CCA427"})"));
    }

    void changeProfileFailures_data()
    {
        QTest::addColumn<ScriptedAnswer>("switchAnswer");
        QTest::addColumn<bool>("refreshes");
        QTest::addColumn<QString>("message");
        // A refused switch ends the attempt at once, with no refresh sent.
        QTest::newRow("switch refused") << ScriptedAnswer{500, R"({"message":"no"})"} << false
                                        << QStringLiteral("Error on request to change profile");
        // The server says yes but does not switch: the new pair still names the old profile.
        QTest::newRow("new pair names another profile") << ScriptedAnswer{204, ""} << true
                                                        << QStringLiteral("Error on request to change profile");
    }

    void changeProfileFailures()
    {
        QFETCH(ScriptedAnswer, switchAnswer);
        QFETCH(bool, refreshes);
        QFETCH(QString, message);
        Peer peer;
        const auto pair = peer.backend.issueSignedIn(subject, otherProfile);
        TokenStore::saveAuthInfo(pair.accessToken, pair.refreshToken);
        // The script answers in place of the backend, so with 204 the client sees success while
        // the backend's profile stays as it was.
        peer.server.on("POST", "/v1/account/devices/change-profile", switchAnswer);

        LogCapture log;
        QVERIFY(!QCoro::waitFor(AuthService::changeProfile(profile)));
        QVERIFY(log.lines().contains(message));
        QCOMPARE(peer.server.count("POST", "/v1/auth/refresh-token") > 0, refreshes);
        // Either way the device ends on the profile it had before.
        QCOMPARE(TokenStore::getProfileId(), std::optional(otherProfile));
    }

    // The switch takes 300 ms and the refresh started during it 500 ms, so the switch is done
    // while that refresh is still under way. Joining it would bring back a pair for the old
    // profile. changeProfile() has to let it finish and then send a refresh of its own.
    void changeProfileWaitsForAFreshRefresh()
    {
        Peer peer;
        const auto pair = peer.backend.issueSignedIn(subject, otherProfile);
        TokenStore::saveAuthInfo(pair.accessToken, pair.refreshToken);
        peer.backend.setSwitchDelay(300);
        // A refresh that starts while the switch is on its way answers with the old profile.
        const auto stale = peer.backend.issueSignedIn(subject, otherProfile);
        peer.server.on("POST", "/v1/auth/refresh-token",
                       {200, TokenBackend::tokenAnswer(stale), "application/json", {}, 500});

        // The coroutine runs at once up to its first wait, so the request is on its way before
        // waitFor() is called.
        QCoro::Task<bool> change = AuthService::changeProfile(profile);
        // The refresh must not start until the server has the switch request, or the two would not
        // overlap as intended.
        QTRY_COMPARE(peer.server.count("POST", "/v1/account/devices/change-profile"), 1);
        QCoro::Task<bool> meanwhile = AuthService::refreshToken();
        QTRY_COMPARE(peer.server.count("POST", "/v1/auth/refresh-token"), 1);
        // Done only after the stale refresh has reached the server. The next one is then answered
        // by the backend, which by that time names the new profile.
        peer.server.clearScripts();

        // A task can be moved but not copied, so it is handed over to waitFor().
        QVERIFY(QCoro::waitFor(std::move(meanwhile)));
        QVERIFY(QCoro::waitFor(std::move(change)));
        QCOMPARE(TokenStore::getProfileId(), std::optional(profile));
        // One stale refresh and one fresh one. A count of 1 would mean that the switch had settled
        // for the stale answer.
        QCOMPARE(peer.server.count("POST", "/v1/auth/refresh-token"), 2);
    }
};

QTEST_GUILESS_MAIN(TstAuthService)
#include "tst_authservice.moc"
