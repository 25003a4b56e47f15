/*
 * Runs the access token adapter against scripted HTTP servers. A probe request is refused with
 * 401, the adapter gets new tokens by a refresh or an anonymous call, and the probe is sent again.
 * Results are read from the bearers and call counts the server recorded, from the token store and
 * from the keychain. The adapter, the sessions and the store are shared by the whole process, so
 * init and cleanup separate the tests. Within a test the order matters: tokens are saved and
 * expired and answers scripted before the probe starts.
 */
#include <QTest>
#include <QTimer>

#include "AuthTestSupport.h"

#include "api/AccessTokenAdapter.h"
#include "api/ApiTimings.h"
#include "api/HttpSession.h"
#include "api/MainSectionApiClient.h"
#include "storage/KeychainHelper.h"
#include "storage/AppSettings.h"
#include "services/AuthService.h"
#include "storage/TokenStore.h"
#include "viewmodels/shell/UserInfo.h"

#include <QCoroTask>
#include <QCoroTimer>

#include <chrono>

using namespace quenvia;
using namespace quenvia::test;
using namespace std::chrono_literals;

namespace {

const std::string probePath = "/v1/probe";
const std::string refreshPath = "/v1/auth/refresh-token";
const std::string anonymousPath = "/v1/auth/anonymous";
// The account behind each signed-in pair here, so an old, a renewed and a login pair differ in
// their tokens and not in their owner.
const QString subject = QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF");

AuthInfo stored()
{
    // An empty store reads as a default AuthInfo, which keeps the comparisons simple. Tests that
    // must tell "nothing stored" from "empty tokens" ask TokenStore::getAuthInfo themselves.
    return TokenStore::getAuthInfo().value_or(AuthInfo{});
}

// What the keychain holds, as the next start of the app would read it.
std::optional<AuthInfo> storedAcrossRestart()
{
    // Goes past TokenStore to the keychain entry, so a change that was made in memory but not
    // written shows up as a difference.
    return KeychainHelper::standard().read<AuthInfo>(KeychainHelper::keychainService(),
                                                     KeychainHelper::authAccount());
}

// Stores a pair without any login call, so the POST counts of a test contain just what the adapter
// caused. The returned pair is the one to compare with after a renewal.
TokenBackend::Pair signIn(TokenBackend &backend)
{
    const auto pair = backend.issueSignedIn(subject);
    TokenStore::saveAuthInfo(pair.accessToken, pair.refreshToken);
    return pair;
}

// The pair is taken by value because the coroutine is suspended during the delay: its frame then
// owns the tokens, where a reference could outlive the caller's object.
QCoro::Task<> saveLater(std::chrono::milliseconds delay, TokenBackend::Pair pair)
{
    co_await QCoro::sleepFor(delay);
    TokenStore::saveAuthInfo(pair.accessToken, pair.refreshToken);
}

AuthInfo asInfo(const TokenBackend::Pair &pair)
{
    return AuthInfo{pair.accessToken, pair.refreshToken};
}

} // namespace

// Test data columns hold their values in QVariant, which needs the type known to the meta-type
// system. The macro has to stand outside any namespace and take the full name.
Q_DECLARE_METATYPE(quenvia::test::ScriptedAnswer)

class TstAccessTokenAdapter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { startFresh(); }
    // The slowest scripted answer takes 3 s, well within the 10 s allowed here.
    void cleanup()
    {
        // No token call of one test may serve the next.
        QTRY_VERIFY_WITH_TIMEOUT(!AccessTokenAdapter::shared()->isRefreshing()
                                     && !AccessTokenAdapter::shared()->isAuthorizing(),
                                 10000);
    }

    void everyRestClientGoesThroughTheAdapter()
    {
        // The cast gives both sides the same pointer type, which QCOMPARE requires.
        QCOMPARE(HttpSession::shared().interceptor(), std::static_pointer_cast<RequestInterceptor>(
                                                          AccessTokenAdapter::shared()));
        // The token calls use a session without an interceptor. With the adapter on it, a token
        // call would pass through the very adapter that is waiting for its answer.
        QVERIFY(!HttpSession::tokenSession().interceptor());
    }

    void firstStartObtainsAnonymousTokens()
    {
        Peer peer;
        const ProbeOutcome outcome = QCoro::waitFor(probe());
        QVERIFY(outcome.ok);

        // Sent without a token, refused, sent again with the anonymous one.
        const QStringList bearers = peer.bearers(probePath);
        QCOMPARE(bearers.size(), 2);
        QCOMPARE(bearers[0], QString());
        QCOMPARE(bearers[1], stored().authToken);
        QCOMPARE(peer.server.count("POST", anonymousPath), 1);
        QCOMPARE(peer.server.count("POST", refreshPath), 0);
        QVERIFY(!TokenStore::isAuthorized());
        QCOMPARE(storedAcrossRestart(), stored());

        // The token call carries no bearer and describes this device.
        for (const auto &request : peer.server.requests()) {
            // The recorded requests include the two probes as well, and the checks below concern
            // the token call alone.
            if (request.path != anonymousPath)
                continue;
            QCOMPARE(request.header("Authorization"), std::string());
            const auto device = nlohmann::json::parse(request.body);
            QCOMPARE(QString::fromStdString(device.at("uniqueId").get<std::string>()),
                     TokenStore::getDeviceId().value_or(QString()));
            QCOMPARE(device.at("deviceType").get<std::string>(), std::string("AppleTV"));
        }
    }

    void againstTheDemoBackEnd()
    {
        ScriptedServer demo(true);
        // With no separate setting for the token calls they follow this address too, which is why
        // the counts below can be read from the same server.
        BaseApiClient::setBaseUrl(demo.baseUrl());
        // First start: the catalogue loads on anonymous tokens obtained on the way.
        const auto sections = QCoro::waitFor(MainSectionApiClient().getSections());
        QVERIFY(!sections.empty());
        QCOMPARE(demo.count("POST", anonymousPath), 1);
        QVERIFY(TokenStore::getAuthInfo());
        QVERIFY(!TokenStore::isAuthorized());
        // Its token answers meet the token calls' date rule, and the renewed pair serves.
        QVERIFY(QCoro::waitFor(AuthService::refreshToken()));
        QCOMPARE(demo.count("POST", refreshPath), 1);
        QVERIFY(!QCoro::waitFor(MainSectionApiClient().getSections()).empty());
        // Still one anonymous call after the second catalogue request, so that request ran on the
        // renewed pair and did not fetch a fresh anonymous one.
        QCOMPARE(demo.count("POST", anonymousPath), 1);
    }

    void concurrentRequestsShareOneRefresh()
    {
        Peer peer;
        const auto old = signIn(peer.backend);
        peer.backend.expireAccessTokens();

        // A QCoro task starts running when it is created, so the 20 probes are under way together
        // before the first waitFor below.
        std::vector<QCoro::Task<ProbeOutcome>> probes;
        for (int i = 0; i < 20; ++i)
            probes.push_back(probe());
        // The store's own refresh joins the adapter's.
        QCoro::Task<bool> storeRefresh = AuthService::refreshToken();

        for (auto &task : probes)
            QVERIFY(QCoro::waitFor(std::move(task)).ok);
        QVERIFY(QCoro::waitFor(std::move(storeRefresh)));

        // A refresh spends its refresh token, so a second one with the same token could be refused
        // and cost the user the session. The 20 refused probes and the direct call must share one.
        QCOMPARE(peer.server.count("POST", refreshPath), 1);
        QCOMPARE(peer.server.count("POST", anonymousPath), 0);
        QVERIFY(stored().authToken != old.accessToken);
        QVERIFY(stored().refreshToken != old.refreshToken);
        QVERIFY(TokenStore::isAuthorized());
        QCOMPARE(storedAcrossRestart(), stored());
        // Nobody was refused with the new token.
        QCOMPARE(peer.bearers(probePath).count(old.accessToken), 20);
        // 20 requests with the old token and 20 with the new: one refusal and one repeat for each
        // probe.
        QCOMPARE(peer.bearers(probePath).count(stored().authToken), 20);
    }

    void requestsWaitForARunningRefresh()
    {
        Peer peer;
        const auto old = signIn(peer.backend);
        peer.backend.expireAccessTokens();
        // Issued after the expiry above, so that this pair is still valid when the repeated
        // requests carry it.
        const auto renewed = peer.backend.issueSignedIn(subject);
        // The last value delays the answer by 500 ms, which keeps the refresh open long enough for
        // the second probe to start during it.
        peer.server.on("POST", refreshPath, {200, TokenBackend::tokenAnswer(renewed), "application/json", {}, 500});

        QCoro::Task<ProbeOutcome> first = probe();
        // Without this wait the second probe could go out before the refresh began and be refused
        // with the old token, like the first.
        QTRY_VERIFY(AccessTokenAdapter::shared()->isRefreshing());
        QCoro::Task<ProbeOutcome> second = probe();
        QVERIFY(QCoro::waitFor(std::move(first)).ok);
        QVERIFY(QCoro::waitFor(std::move(second)).ok);

        // The second request went out once, after the refresh, with the new token.
        QCOMPARE(peer.bearers(probePath), (QStringList{old.accessToken, renewed.accessToken, renewed.accessToken}));
        QCOMPARE(peer.server.count("POST", refreshPath), 1);
    }

    void rotatedRefreshTokensAreKept()
    {
        Peer peer;
        signIn(peer.backend);
        // Each round expires the access token again, so each probe has to refresh with the token
        // that the round before it stored.
        for (int round = 0; round < 3; ++round) {
            peer.backend.expireAccessTokens();
            QVERIFY(QCoro::waitFor(probe()).ok);
        }
        // Each refresh spent the refresh token before it; the newest is stored.
        QCOMPARE(peer.server.count("POST", refreshPath), 3);
        newRun();
        peer.backend.expireAccessTokens();
        // A fourth refresh, from what survived the new run. Had a spent refresh token been stored,
        // the refusal would lead to anonymous tokens and isAuthorized below would be false.
        QVERIFY(QCoro::waitFor(probe()).ok);
        QVERIFY(TokenStore::isAuthorized());
    }

    void failedRefreshKeepsTheSession_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        // 3000 ms is ten times the 300 ms limit that the test sets on the token session.
        QTest::newRow("time-out") << ScriptedAnswer{200, "{}", "application/json", {}, 3000};
        QTest::newRow("server error") << ScriptedAnswer{500, R"({"message":"down"})"};
        QTest::newRow("bad gateway, HTML") << ScriptedAnswer{502, "<html>bad gateway</html>", "text/html"};
        // The last value makes the server drop the connection in place of an answer.
        QTest::newRow("dropped connection") << ScriptedAnswer{200, "", "application/json", {}, 0, true};
        QTest::newRow("not JSON") << ScriptedAnswer{200, "<html>ok</html>", "text/html"};
        // From here on the status is 200 and the body is JSON, but one field breaks the rules:
        // such an answer counts as a failed refresh and no part of it is stored.
        QTest::newRow("date without a fraction") << ScriptedAnswer{
            200, TokenBackend::tokenAnswer({QStringLiteral("a.b.c"), QStringLiteral("r")}, "2031-01-02T03:04:05Z")};
        QTest::newRow("date with two fraction digits") << ScriptedAnswer{
            200, TokenBackend::tokenAnswer({QStringLiteral("a.b.c"), QStringLiteral("r")}, "2031-01-02T03:04:05.67Z")};
        QTest::newRow("empty access token")
            << ScriptedAnswer{200, TokenBackend::tokenAnswer({QString(), QStringLiteral("r")})};
        // The expiry date is well formed, so the missing field is the one reason for the failure.
        QTest::newRow("no issuedAt")
            << ScriptedAnswer{200, R"({"accessToken":"a.b.c","refreshToken":"r","expiresIn":"2031-01-02T03:04:05.678Z"})"};
    }

    // A refresh that fails without a clear refusal says nothing about the refresh token, so the
    // account's pair and the signed-in state have to survive it.
    void failedRefreshKeepsTheSession()
    {
        QFETCH(ScriptedAnswer, answer);
        Peer peer;
        const auto pair = signIn(peer.backend);
        UserInfo user;
        user.setProfile(ProfileModel{});
        peer.backend.expireAccessTokens();
        peer.server.on("POST", refreshPath, answer);
        // Set on the token session alone: the slow refresh times out while the probe keeps its own
        // limit.
        HttpSession::tokenSession().setTransferTimeout(300ms);

        const ProbeOutcome outcome = QCoro::waitFor(probe());
        QVERIFY(!outcome.ok);
        // The caller sees the 401 of its own request and not the failure of the token call,
        // whichever row is running.
        QCOMPARE(outcome.status, 401);

        QCOMPARE(stored(), asInfo(pair));
        QCOMPARE(storedAcrossRestart(), asInfo(pair));
        QVERIFY(TokenStore::isAuthorized());
        // Delivers notifications that are still queued. Without it a wrongly announced sign-out
        // could arrive after the check and go unnoticed.
        QCoreApplication::processEvents();
        QVERIFY(user.isAuth());
        // An anonymous call here would replace the account's tokens after a passing fault.
        QCOMPARE(peer.server.count("POST", anonymousPath), 0);
        // A lower bound and not an exact count, because Qt may send again by itself when a
        // connection is dropped.
        QVERIFY(peer.server.count("POST", refreshPath) >= 1);
    }

    void refusedRefreshFallsBackToAnonymousTokens_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("400") << 400;
        QTest::newRow("401") << 401;
        QTest::newRow("403") << 403;
    }

    // These statuses reject the refresh token itself, so the session is over and the probe goes on
    // with anonymous tokens. That is the opposite of failedRefreshKeepsTheSession, where a 500 or
    // a time-out keeps the pair.
    void refusedRefreshFallsBackToAnonymousTokens()
    {
        QFETCH(int, status);
        Peer peer;
        const auto pair = signIn(peer.backend);
        UserInfo user;
        user.setProfile(ProfileModel{});
        peer.backend.expireAccessTokens();
        // Even a refusal that looks like a token pair is a refusal.
        peer.server.on("POST", refreshPath, {status, TokenBackend::tokenAnswer(pair)});

        QVERIFY(QCoro::waitFor(probe()).ok);
        // The account's session ended: the screens stop showing it.
        QTRY_VERIFY(!user.isAuth());
        // One refresh and one anonymous call: the refusal is final and is not tried again.
        QCOMPARE(peer.server.count("POST", refreshPath), 1);
        QCOMPARE(peer.server.count("POST", anonymousPath), 1);
        QVERIFY(!TokenStore::isAuthorized());
        QVERIFY(stored().authToken != pair.accessToken);
        QCOMPARE(storedAcrossRestart(), stored());
    }

    void incompletePairTakesTheAnonymousPath_data()
    {
        QTest::addColumn<std::optional<QString>>("refreshToken");
        QTest::newRow("no refresh token") << std::optional<QString>();
        // The optional has a value here but the text in it is empty, so a check of has_value alone
        // would send a refresh with no token.
        QTest::newRow("empty refresh token") << std::optional<QString>(QString());
    }

    void incompletePairTakesTheAnonymousPath()
    {
        QFETCH(std::optional<QString>, refreshToken);
        Peer peer;
        // This access token is made here and not issued by the backend, so the first probe is
        // refused and the adapter must act without a usable refresh token.
        TokenStore::saveAuthInfo(makeJwt({{"sub", subject.toStdString()}}), refreshToken);
        QVERIFY(QCoro::waitFor(probe()).ok);
        QCOMPARE(peer.server.count("POST", refreshPath), 0);
        QCOMPARE(peer.server.count("POST", anonymousPath), 1);
    }

    void failedAnonymousCallStoresNothing_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        // The anonymous call is the last resort: when it is refused too, there is no further
        // fallback and the request ends with its own 401.
        QTest::newRow("refused") << ScriptedAnswer{401, R"({"message":"no"})"};
        QTest::newRow("server error") << ScriptedAnswer{503, R"({"message":"down"})"};
        QTest::newRow("not JSON") << ScriptedAnswer{200, "nonsense", "text/plain"};
        QTest::newRow("date in another form") << ScriptedAnswer{
            200, TokenBackend::tokenAnswer({QStringLiteral("a.b.c"), QStringLiteral("r")}, "02.01.2031 03:04:05")};
        // The access token alone does not do: a pair that could not be refreshed later is rejected
        // as a whole.
        QTest::newRow("empty refresh token")
            << ScriptedAnswer{200, TokenBackend::tokenAnswer({QStringLiteral("a.b.c"), QString()})};
    }

    void failedAnonymousCallStoresNothing()
    {
        QFETCH(ScriptedAnswer, answer);
        Peer peer;
        peer.server.on("POST", anonymousPath, answer);
        const ProbeOutcome outcome = QCoro::waitFor(probe());
        // The status is that of the probe, even in the row where the token call answered 503.
        QCOMPARE(outcome.status, 401);
        QVERIFY(!TokenStore::getAuthInfo());
        QVERIFY(!storedAcrossRestart());
    }

    void aLoginDuringATokenCallIsKept_data()
    {
        QTest::addColumn<bool>("refresh");
        QTest::addColumn<ScriptedAnswer>("answer");
        // A pair that belongs to neither the old session nor the login, so it is recognizable if
        // it is stored by mistake.
        const std::string stray = TokenBackend::tokenAnswer({QStringLiteral("x.y.z"), QStringLiteral("stray")});
        // Two kinds of token call with four answers each give eight rows. Each answer takes 400
        // ms, so the login that is saved after 150 ms falls inside the call.
        for (const bool refresh : {true, false}) {
            const char *kind = refresh ? "refresh" : "anonymous";
            QTest::addRow("%s answers a pair", kind) << refresh << ScriptedAnswer{200, stray, "application/json", {}, 400};
            QTest::addRow("%s answers nonsense", kind)
                << refresh << ScriptedAnswer{200, "{", "application/json", {}, 400};
            QTest::addRow("%s answers with a bad date", kind)
                << refresh
                << ScriptedAnswer{200,
                                  TokenBackend::tokenAnswer({QStringLiteral("x.y.z"), QStringLiteral("stray")},
                                                            "2031-01-02 03:04:05.678Z"),
                                  "application/json", {}, 400};
            QTest::addRow("%s is refused", kind) << refresh << ScriptedAnswer{401, "{}", "application/json", {}, 400};
        }
    }

    // Whatever the running token call brings, a late pair or a failure, it must not overwrite or
    // clear the tokens that a login stored in the meantime.
    void aLoginDuringATokenCallIsKept()
    {
        QFETCH(bool, refresh);
        QFETCH(ScriptedAnswer, answer);
        Peer peer;
        // With a stored pair the adapter refreshes; with an empty store the same probe leads to
        // the anonymous call.
        if (refresh) {
            signIn(peer.backend);
            peer.backend.expireAccessTokens();
        }
        peer.server.on("POST", refresh ? refreshPath : anonymousPath, answer);
        // Issued after the expiry so that it stays valid, but not stored until saveLater runs.
        const auto login = peer.backend.issueSignedIn(subject);

        QCoro::Task<ProbeOutcome> request = probe();
        QCoro::Task<> loginLater = saveLater(150ms, login);
        // Succeeds even in the rows where the token call fails, because the request is repeated
        // with the login's token.
        QVERIFY(QCoro::waitFor(std::move(request)).ok);
        QCoro::waitFor(std::move(loginLater));

        QCOMPARE(stored(), asInfo(login));
        QCOMPARE(storedAcrossRestart(), asInfo(login));
        QCOMPARE(peer.bearers(probePath).last(), login.accessToken);
    }

    void aSignOutDuringARefreshIsKept()
    {
        Peer peer;
        signIn(peer.backend);
        peer.backend.expireAccessTokens();
        const auto renewed = peer.backend.issueSignedIn(subject);
        peer.server.on("POST", refreshPath, {200, TokenBackend::tokenAnswer(renewed), "application/json", {}, 400});

        QCoro::Task<bool> refresh = AuthService::refreshToken();
        // The logout has to fall inside the refresh: after the call has started and before the 400
        // ms of its answer have passed.
        QTRY_VERIFY(AccessTokenAdapter::shared()->isRefreshing());
        AuthService::logout();
        // The server does answer with a good pair, yet the result is false. Storing that pair
        // would sign the user in again after the logout.
        QVERIFY(!QCoro::waitFor(std::move(refresh)));
        QVERIFY(!TokenStore::getAuthInfo());
        QVERIFY(!storedAcrossRestart());
    }

    void transportFailuresAreNotRetried_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<int>("sent");
        // The answer takes 1500 ms against a limit of 300 ms, and one request is expected.
        QTest::newRow("time-out") << ScriptedAnswer{200, R"({"ok":true})", "application/json", {}, 1500} << 1;
        // Qt itself sends again on a connection closed under it; those are not retries of ours.
        QTest::newRow("dropped connection") << ScriptedAnswer{200, "", "application/json", {}, 0, true} << -1;
    }

    void transportFailuresAreNotRetried()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(int, sent);
        Peer peer;
        signIn(peer.backend);
        peer.server.on("GET", probePath, answer);
        HttpSession::shared().setTransferTimeout(300ms);
        const ProbeOutcome outcome = QCoro::waitFor(probe());
        // Restored before the first check, because a failing QCOMPARE returns from the function at
        // once and would leave the short limit on the shared session for the tests that follow.
        HttpSession::shared().setTransferTimeout(ApiTimings::transferTimeout);

        QCOMPARE(outcome.error, ApiError::Kind::transport);
        // A request that got no answer tells nothing about the token, so no token call may follow
        // it.
        QCOMPARE(peer.server.count("POST", refreshPath) + peer.server.count("POST", anonymousPath), 0);
        if (sent >= 0)
            QCOMPARE(peer.server.count("GET", probePath), sent);
    }

    // A client error would get the same answer again (and spend a login code's or PIN's attempts); a server
    // error, a time-out or a "too many requests" may pass.
    void otherStatusesAndTheirRetries_data()
    {
        QTest::addColumn<int>("status");
        // Counts the first sending as well: 4 means one request and three repeats.
        QTest::addColumn<int>("attempts");
        QTest::newRow("400 wrong code") << 400 << 1;
        QTest::newRow("403") << 403 << 1;
        QTest::newRow("404") << 404 << 1;
        QTest::newRow("409") << 409 << 1;
        QTest::newRow("422") << 422 << 1;
        // The last of the client errors, so the change from one attempt to four is checked on both
        // sides, at 499 and 500.
        QTest::newRow("499") << 499 << 1;
        QTest::newRow("408 request time-out") << 408 << 4;
        QTest::newRow("429 too many requests") << 429 << 4;
        QTest::newRow("500") << 500 << 4;
        QTest::newRow("503") << 503 << 4;
    }

    void otherStatusesAndTheirRetries()
    {
        QFETCH(int, status);
        QFETCH(int, attempts);
        Peer peer;
        signIn(peer.backend);
        peer.server.on("GET", probePath, {status, R"({"message":"no"})"});
        const ProbeOutcome outcome = QCoro::waitFor(probe());
        QCOMPARE(outcome.status, status);
        QCOMPARE(peer.server.count("GET", probePath), attempts);
        // Of the refusals, 401 is the one that starts a token call; the 403 row shows that being
        // forbidden does not.
        QCOMPARE(peer.server.count("POST", refreshPath) + peer.server.count("POST", anonymousPath), 0);
    }

    void tokenCallsFollowTheBaseUrlSetting()
    {
        Peer peer;
        ScriptedServer other;
        TokenBackend otherBackend(other);
        QString otherBase = other.baseUrl();
        // The server's address ends in a slash, and the setting is stored without it, in the form
        // that tokenBaseUrl returns.
        otherBase.chop(1);
        AppSettings::set(otherBase, QLatin1String(AppSettings::quenviaBaseUrlKey));

        // The anonymous tokens come from the other server; the REST call stays
        // on the API address, which refuses a token it did not issue.
        QCOMPARE(QCoro::waitFor(probe()).status, 401);
        // The three counts separate the two addresses: the token call went to the other server,
        // and the probe never did.
        QCOMPARE(other.count("POST", anonymousPath), 1);
        QCOMPARE(peer.server.count("POST", anonymousPath), 0);
        QCOMPARE(other.count("GET", probePath), 0);
    }

    void tokenBaseUrl_data()
    {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<QString>("expected");
        // The API address without its final slash, expected wherever the setting is absent or
        // refused.
        const QString origin = QStringLiteral("https://api.example.org");
        QTest::newRow("unset") << QVariant() << origin;
        QTest::newRow("https") << QVariant(QStringLiteral("https://tokens.example.org:8443"))
                               << QStringLiteral("https://tokens.example.org:8443");
        QTest::newRow("https with a path") << QVariant(QStringLiteral("https://example.org/api"))
                                           << QStringLiteral("https://example.org/api");
        // The token pair never goes out in clear text, not even to this machine.
        QTest::newRow("http to loopback") << QVariant(QStringLiteral("http://127.0.0.1:8080")) << origin;
        QTest::newRow("http to localhost") << QVariant(QStringLiteral("http://localhost:8080")) << origin;
        QTest::newRow("http to loopback v6") << QVariant(QStringLiteral("http://[::1]:8080")) << origin;
        QTest::newRow("http elsewhere") << QVariant(QStringLiteral("http://example.org")) << origin;
        // The host merely begins like the loopback address; it is a name under example.org.
        QTest::newRow("http to a look-alike") << QVariant(QStringLiteral("http://127.0.0.1.example.org")) << origin;
        QTest::newRow("other scheme") << QVariant(QStringLiteral("ftp://example.org")) << origin;
        QTest::newRow("no host") << QVariant(QStringLiteral("https://")) << origin;
        QTest::newRow("not an address") << QVariant(QStringLiteral("tokens")) << origin;
        QTest::newRow("with a query") << QVariant(QStringLiteral("https://example.org/?x=1")) << origin;
        QTest::newRow("with user info") << QVariant(QStringLiteral("https://user@example.org")) << origin;
        // A value that is not text falls back without the warning that a refused text causes.
        QTest::newRow("a number") << QVariant(42) << origin;
    }

    void tokenBaseUrl()
    {
        QFETCH(QVariant, setting);
        QFETCH(QString, expected);
        // Set with a final slash, while the expected origin has none, so the rows that fall back
        // also check that it is removed.
        BaseApiClient::setBaseUrl(QStringLiteral("https://api.example.org/"));
        if (setting.isValid())
            AppSettings::set(setting, QLatin1String(AppSettings::quenviaBaseUrlKey));
        // A refused text is said in the log, once.
        const bool refused = setting.typeId() == QMetaType::QString && expected != setting.toString();
        // The announced message is required as well as tolerated: QtTest fails the test if it does
        // not appear.
        if (refused)
            QTest::ignoreMessage(QtWarningMsg, "The setting \"quenviaBaseUrl\" is not an https address with a host; "
                                               "the built-in API address is used");
        // The pattern matches any warning that has text. ignoreMessage uses up one, so if the
        // second call below logged the refusal again, the test would fail.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QCOMPARE(AccessTokenAdapter::tokenBaseUrl(), expected);
        QCOMPARE(AccessTokenAdapter::tokenBaseUrl(), expected);
    }

    void tokenDates_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QDateTime>("expected");
        // The valid rows name one instant: 06:04:05 at +03:00 is 03:04:05 UTC, and 22:34:05 on 1
        // January at -04:30 is 03:04:05 UTC on 2 January.
        const auto utc = [](int h, int mi, int s, int ms) {
            return QDateTime(QDate(2031, 1, 2), QTime(h, mi, s, ms), Qt::UTC);
        };
        // The raw strings keep the inner quotes, because the text is parsed as a JSON document and
        // a JSON string needs them.
        QTest::newRow("Z") << QByteArray(R"("2031-01-02T03:04:05.678Z")") << utc(3, 4, 5, 678);
        QTest::newRow("plus offset") << QByteArray(R"("2031-01-02T06:04:05.678+03:00")") << utc(3, 4, 5, 678);
        QTest::newRow("minus offset") << QByteArray(R"("2031-01-01T22:34:05.678-04:30")") << utc(3, 4, 5, 678);
        // An invalid QDateTime stands for "no date read". With the rows for two and six digits,
        // this one pins the fraction to exactly three.
        QTest::newRow("no fraction") << QByteArray(R"("2031-01-02T03:04:05Z")") << QDateTime();
        QTest::newRow("six fraction digits") << QByteArray(R"("2031-01-02T03:04:05.678000Z")") << QDateTime();
        QTest::newRow("no zone") << QByteArray(R"("2031-01-02T03:04:05.678")") << QDateTime();
        QTest::newRow("offset without colon") << QByteArray(R"("2031-01-02T06:04:05.678+0300")") << QDateTime();
        QTest::newRow("lower-case t") << QByteArray(R"("2031-01-02t03:04:05.678Z")") << QDateTime();
        QTest::newRow("space for T") << QByteArray(R"("2031-01-02 03:04:05.678Z")") << QDateTime();
        // Fits the pattern digit by digit, so the calendar has to be checked as well as the form.
        QTest::newRow("no such day") << QByteArray(R"("2031-02-30T03:04:05.678Z")") << QDateTime();
        QTest::newRow("hour 24") << QByteArray(R"("2031-01-02T24:00:00.000Z")") << QDateTime();
        QTest::newRow("calendar date") << QByteArray(R"("2031-01-02")") << QDateTime();
        // Valid JSON of another type: the reader has to return nothing and not throw.
        QTest::newRow("seconds as a number") << QByteArray("1924312345") << QDateTime();
        QTest::newRow("digits in a string") << QByteArray(R"("1924312345")") << QDateTime();
    }

    void tokenDates()
    {
        QFETCH(QByteArray, json);
        QFETCH(QDateTime, expected);
        const auto date = AccessTokenAdapter::readTokenDate(Json::parse(json.toStdString()));
        // Presence is compared first; the value is then read only if there is one.
        QCOMPARE(date.has_value(), expected.isValid());
        if (date)
            QCOMPARE(*date, expected);
    }

    void tokensNeverReachTheLog()
    {
        // Created before the sign-in, so that messages from the first use of the tokens on are
        // captured.
        LogCapture log;
        Peer peer;
        const auto pair = signIn(peer.backend);
        peer.backend.expireAccessTokens();
        QVERIFY(QCoro::waitFor(probe()).ok);
        // The first probe renewed the pair by a refresh. This refusal sends the second one down
        // the anonymous path, so tokens from both ways of getting them are looked for in the log.
        peer.server.on("POST", refreshPath, {401, "{}"});
        peer.backend.expireAccessTokens();
        QVERIFY(QCoro::waitFor(probe()).ok);
        for (const QString &token : {pair.accessToken, pair.refreshToken, stored().authToken,
                                     stored().refreshToken.value_or(QStringLiteral("-"))})
            QVERIFY(log.neverMentions(token));
    }
};

// Provides a main with a QCoreApplication, whose event loop the network calls and timers need, and
// no GUI.
QTEST_GUILESS_MAIN(TstAccessTokenAdapter)
#include "tst_accesstokenadapter.moc"
