/*
 * Drives the demo back end over HTTPS and checks the statuses, headers and JSON it answers with.
 * Tests that change state start a ScriptedServer of their own, while the table of rejected
 * requests shares one. A test gets its token through an HTTP login or straight from
 * demo()->signIn(), makes its requests with DemoClient, and changes server state through demo()
 * where the API is not the point. After a change of profile or subscription it refreshes the token
 * pair, because the access token carries both as claims.
 */
#include "DemoClient.h"

#include <demo/DemoBackend.h>

#include <QRegularExpression>
#include <QUuid>
#include <QtTest>


using namespace quenvia::test;
using nlohmann::json;

namespace {

// Accepts "2024-05-01T10:20:30.123Z" but not "2024-05-01T10:20:30Z": the three millisecond digits
// and the Z are required. Only the shape is checked, so a month of 99 would pass. Testing
// is_string() first keeps get() from throwing on a number or null.
bool fixedDateForm(const json &value)
{
    static const QRegularExpression form(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$)"));
    return value.is_string() && form.match(QString::fromStdString(value.get<std::string>())).hasMatch();
}

// Ids are derived from catalogue keys, so the tests can name an asset without first asking the
// server for it.
const std::string kFilm = devserver::uuidFromKey("asset/f04");        // free
const std::string kPremiumFilm = devserver::uuidFromKey("asset/f02"); // needs the subscription

} // namespace

// Qt Test runs the private slots in the order they are declared and finds the rows for
// rejectsWhatClientsGetWrong() by the _data suffix. A failed QCOMPARE or QVERIFY leaves its slot
// at once, so later lines may rely on what earlier ones checked.
class TestDemoBackend : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_shared = std::make_unique<ScriptedServer>(true); }
    void cleanupTestCase() { m_shared.reset(); }
    void anonymousTokensAndBearerChecks();
    void expiredTokensRefreshWithRotation();
    void phoneLogin();
    void deviceCodeLogin();
    void rejectsWhatClientsGetWrong_data();
    void rejectsWhatClientsGetWrong();
    void stateFollowsTheProfile();
    void profilesAndPins();
    void subscriptionGatesPlayback();
    void oneTimeWebLogin();
    void scriptsWinOverTheBackend();

private:
    std::unique_ptr<ScriptedServer> m_shared; // for the table of rejected requests, which change nothing
};

void TestDemoBackend::anonymousTokensAndBearerChecks()
{
    ScriptedServer server(true);
    DemoClient api(server);
    // No token has been set yet, so the request goes out without an Authorization header.
    const DemoReply refused = api.get("/v1/main-sections/");
    QCOMPARE(refused.status, 401);
    QCOMPARE(QString::fromStdString(refused.header("WWW-Authenticate")), QStringLiteral("Bearer"));

    const json tokens = api.anonymous();
    QVERIFY(fixedDateForm(tokens["expiresIn"]));
    QVERIFY(fixedDateForm(tokens["issuedAt"]));
    QVERIFY(!tokens.value("refreshToken", "").empty());
    const json claims = jwtClaims(tokens["accessToken"]);
    QCOMPARE(claims.value("sub", ""), std::string(devserver::DemoBackend::kAnonymousSub));
    QCOMPARE(claims.value("countryId", ""), std::string("1"));
    // The default "?" tells a missing claim from an empty one: the claim has to be there, with an
    // empty string in it.
    QCOMPARE(claims.value("subscriptions", "?"), std::string());
    QVERIFY(!claims.contains("profileId"));

    const DemoReply sections = api.get("/v1/main-sections/");
    QCOMPARE(sections.status, 200);
    QVERIFY(QString::fromStdString(sections.header("Content-Type")).startsWith("application/json"));
    // The section may stand anywhere in the list, so the order is not part of the check.
    bool tv = false;
    for (const auto &s : sections.json())
        tv = tv || s["uri"] == "tv";
    QVERIFY(tv);

    // A token whose payload was changed no longer verifies.
    std::string forged = tokens["accessToken"];
    // The index of the first dot plus 5 is the fifth character of the payload. Flipping its lowest
    // bit changes the signed text while the signature stays as it was.
    forged[forged.find('.') + 5] ^= 1;
    api.setToken(forged);
    QCOMPARE(api.get("/v1/main-sections/").status, 401);
    // An empty token makes send() leave the header out. The connection is kept alive, so this also
    // shows that an earlier authorised request on it does not count for later ones.
    api.setToken("");
    QCOMPARE(api.send("GET", "/v1/main-sections/").status, 401);
}

void TestDemoBackend::expiredTokensRefreshWithRotation()
{
    ScriptedServer server(true);
    ManualClock clock;
    // The clock and the 60-second lifetime are set before anonymous(), so the first token is
    // already issued under both.
    server.demo()->setClock(clock.clock());
    server.demo()->setAccessTokenSeconds(60);
    DemoClient api(server);
    const json first = api.anonymous();
    QCOMPARE(api.get("/v1/channels").status, 200);

    // One second past the 60-second lifetime.
    clock.advance(std::chrono::seconds(61));
    QCOMPARE(api.get("/v1/channels").status, 401);

    // Kept in a variable because the same body is sent twice: the first time it has to work, the
    // second time it has to fail as already used.
    const json refreshBody = {{"accessToken", first["accessToken"]}, {"refreshToken", first["refreshToken"]},
                              {"device", DemoClient::device()}};
    // The client still sends the expired token as its bearer, and the body holds it too. The
    // refresh has to succeed all the same, or an app whose token ran out could not get a new one.
    const DemoReply refreshed = api.post("/v1/auth/refresh-token", refreshBody);
    QCOMPARE(refreshed.status, 200);
    const json second = refreshed.json();
    QVERIFY(second["refreshToken"] != first["refreshToken"]);
    QVERIFY(fixedDateForm(second["expiresIn"]));
    api.setToken(second["accessToken"]);
    QCOMPARE(api.get("/v1/channels").status, 200);

    // Rotation: the used refresh token is spent.
    QCOMPARE(api.post("/v1/auth/refresh-token", refreshBody).status, 401);
    // A refresh token goes only with its own session's access token.
    DemoClient other(server);
    const json stranger = other.anonymous();
    QCOMPARE(api.post("/v1/auth/refresh-token", {{"accessToken", stranger["accessToken"]},
                                                 {"refreshToken", second["refreshToken"]},
                                                 {"device", DemoClient::device()}})
                 .status,
             401);
    // An empty refresh token counts as a wrong credential, so the answer is 401 and not 400.
    QCOMPARE(api.post("/v1/auth/refresh-token", {{"accessToken", second["accessToken"]},
                                                 {"refreshToken", ""},
                                                 {"device", DemoClient::device()}})
                 .status,
             401);
    // Both tokens come from the same refresh answer and only the device is left out. That makes
    // the request malformed, hence 400 where the cases above give 401.
    QCOMPARE(api.post("/v1/auth/refresh-token",
                      {{"accessToken", second["accessToken"]}, {"refreshToken", second["refreshToken"]}})
                 .status,
             400);
}

void TestDemoBackend::phoneLogin()
{
    ScriptedServer server(true);
    DemoClient api(server);
    api.anonymous();
    // The number is written with spaces and hyphens here, while the code is looked up under
    // kDemoPhone and the login below sends plain digits. All three have to mean the same account.
    QCOMPARE(api.post("/v1/auth/send-phone-code", {{"phone", "+7 900 000-00-00"}}).status, 204);
    const auto code = server.demo()->phoneCode(devserver::DemoBackend::kDemoPhone);
    // The pointer-like result is tested before it is dereferenced, since there may be no code for
    // a number.
    QVERIFY(code && code->size() == 4);
    // Picks a code that is sure to differ from the real one: "0000" normally, "1111" if the real
    // code happens to be "0000".
    const std::string wrong = *code == "0000" ? "1111" : "0000";

    const json login = {{"phone", "+79000000000"}, {"code", wrong}, {"device", DemoClient::device()}};
    // The wrong attempt comes first on purpose: the login with the right code has to work after
    // it, so one mistake must not use the code up.
    QCOMPARE(api.post("/v1/auth/login/phone", login).status, 400);
    json right = login;
    right["code"] = *code;
    const DemoReply answer = api.post("/v1/auth/login/phone", right);
    QCOMPARE(answer.status, 200);
    const json claims = jwtClaims(answer.json()["accessToken"]);
    const std::string account = server.demo()->accountIdOf(devserver::DemoBackend::kDemoPhone);
    QCOMPARE(claims.value("sub", ""), account);
    QCOMPARE(claims.value("accountId", ""), account);
    // The login names no profile, so this pins down which one a new session starts with.
    QCOMPARE(claims.value("profileId", ""), server.demo()->profileIdOf(devserver::DemoBackend::kDemoPhone, "Андрей"));
    // A code is good for one login.
    QCOMPARE(api.post("/v1/auth/login/phone", right).status, 400);

    // The signed-in device shows up among the account's devices.
    api.setToken(answer.json()["accessToken"]);
    // The device is found by the uniqueId sent at login. Its type was sent as "AppleTV" but is
    // listed as "appleTV", so the comparison uses the listed spelling and not the value from
    // device().
    bool listed = false;
    for (const auto &device : api.get("/v1/account/devices").json())
        listed = listed || (device["uniqueId"] == DemoClient::device()["uniqueId"] && device["deviceType"] == "appleTV");
    QVERIFY(listed);

    // A number the service has not seen gets an account of its own with one profile.
    QCOMPARE(api.post("/v1/auth/send-sms-code", {{"phone", "+79990001122"}}).status, 204);
    const DemoReply fresh = api.post("/v1/auth/login/phone", {{"phone", "+79990001122"},
                                                              {"code", *server.demo()->phoneCode("+79990001122")},
                                                              {"device", DemoClient::device()}});
    QCOMPARE(fresh.status, 200);
    api.setToken(fresh.json()["accessToken"]);
    QCOMPARE(api.get("/v1/account/profiles").json().size(), size_t(1));
}

void TestDemoBackend::deviceCodeLogin()
{
    ScriptedServer server(true);
    DemoClient api(server);
    // No token is set in this test before the login is done: generating a code and asking for its
    // status have to work without one.
    const DemoReply generated = api.post("/v1/auth/device-codes/generate", DemoClient::device());
    QCOMPARE(generated.status, 200);
    const std::string code = generated.json()["code"];
    QCOMPARE(code.size(), size_t(6));
    QVERIFY(fixedDateForm(generated.json()["expireDate"]));
    // The answer has to repeat the device description unchanged.
    QCOMPARE(generated.json()["device"], DemoClient::device());

    // Three states are told apart here: a code that still waits gives 200 with the JSON text null,
    // a confirmed one gives 200 with tokens, and a device without a code gives 404.
    const DemoReply pending = api.post("/v1/auth/device-codes/status", DemoClient::device());
    QCOMPARE(pending.status, 200);
    QCOMPARE(QString::fromStdString(pending.body), QStringLiteral("null"));

    // The developer confirms it on the local page.
    const DemoReply page = api.get("/web/code?code=" + code);
    QCOMPARE(page.status, 200);
    QVERIFY(page.body.find(code) != std::string::npos);
    // The plus sign of the phone number is written as %2B, because a bare plus in a form body is
    // read as a space. The account that confirms decides whose tokens the device gets, which the
    // comparison with kPremiumPhone checks below.
    QCOMPARE(api.send("POST", "/web/code", "code=" + code + "&phone=%2B79000000001",
                      "application/x-www-form-urlencoded")
                 .status,
             200);

    // The device asks with the same description as before; it does not send the code, so the
    // server has to match it by the device.
    const DemoReply done = api.post("/v1/auth/device-codes/status", DemoClient::device());
    QCOMPARE(done.status, 200);
    QCOMPARE(jwtClaims(done.json()["accessToken"]).value("sub", ""),
             server.demo()->accountIdOf(devserver::DemoBackend::kPremiumPhone));
    // The code is spent; another device never had one.
    QCOMPARE(api.post("/v1/auth/device-codes/status", DemoClient::device()).status, 404);
    QCOMPARE(api.post("/v1/auth/device-codes/status", DemoClient::device("other")).status, 404);

    // The console approves too.
    const std::string again = api.post("/v1/auth/device-codes/generate", DemoClient::device()).json()["code"];
    QVERIFY(QString::fromStdString(server.demo()->command("approve")).startsWith("approved"));
    QCOMPARE(api.post("/v1/auth/device-codes/status", DemoClient::device()).status, 200);
    Q_UNUSED(again);
}

// Each row is one request and the status it has to get: 400 for a malformed or missing value, 403
// for an anonymous token where an account is needed, 404 for something well formed but unknown,
// 405 for a method the path does not take. With signedIn false the request carries an anonymous
// token, not none, so 401 does not occur here. To add a case, add a row that breaks one thing
// only, or the status may come from another check.
void TestDemoBackend::rejectsWhatClientsGetWrong_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("status");

    const QString film = QString::fromStdString(kFilm);
    QTest::newRow("wrong method") << "PUT" << "/v1/main-sections/" << "" << false << 405;
    QTest::newRow("delete a whole list") << "DELETE" << "/v1/favorites/assets" << "" << true << 405;
    QTest::newRow("unknown path") << "GET" << "/v1/nothing" << "" << false << 404;
    // A random UUID is well formed but in no catalogue, so it gets 404; the next row's "f04" is
    // not a UUID at all and gets 400.
    QTest::newRow("unknown asset") << "GET" << "/v1/assets/" + QUuid::createUuid().toString(QUuid::WithoutBraces)
                                   << "" << false << 404;
    QTest::newRow("asset id not a uuid") << "GET" << "/v1/assets/f04" << "" << false << 400;
    QTest::newRow("unknown section") << "GET" << "/v1/main-sections/films/itemsets" << "" << false << 404;
    QTest::newRow("skip not a number") << "GET" << "/v1/main-sections/main/itemsets?skip=a" << "" << false << 400;
    QTest::newRow("negative take") << "GET" << "/v1/assets/movies?take=-1" << "" << false << 400;
    // The film exists in this row and the next, so the 400 can only come from relationType.
    QTest::newRow("relation missing") << "GET" << "/v1/assets/" + film + "/related" << "" << false << 400;
    QTest::newRow("relation unknown") << "GET" << "/v1/assets/" + film + "/related?relationType=Similar" << ""
                                      << false << 400;
    QTest::newRow("collection type raw value") << "GET" << "/v1/assets/collections/featured/content?type=Movie"
                                               << "" << false << 400;
    QTest::newRow("search without q") << "GET" << "/v1/search" << "" << false << 400;
    QTest::newRow("search type unknown") << "GET" << "/v1/search?q=a&type=film" << "" << false << 400;
    // Only a real boolean word will do; 1 does not stand for true.
    QTest::newRow("bool not a bool") << "GET" << "/v1/countries?withAssets=1" << "" << false << 400;
    QTest::newRow("ids not uuids") << "GET" << "/v1/channels?ids=1,2" << "" << false << 400;
    QTest::newRow("epg without channels") << "GET" << "/v1/epg/on-air" << "" << false << 400;
    QTest::newRow("role unknown") << "GET" << "/v1/persons?role=Actor" << "" << false << 400;
    // The token itself is valid, so the refusal is 403 and not 401.
    QTest::newRow("anonymous account") << "GET" << "/v1/account" << "" << false << 403;
    QTest::newRow("anonymous one-time token") << "GET" << "/v1/auth/generate/onetime-token" << "" << false << 403;
    QTest::newRow("missing body") << "POST" << "/v1/auth/anonymous" << "" << false << 400;
    // The text breaks off after the first name, so it fails in the JSON parser, before any field
    // is looked at.
    QTest::newRow("body not json") << "POST" << "/v1/auth/anonymous" << "{uniqueId" << false << 400;
    QTest::newRow("device without osVersion")
        << "POST" << "/v1/auth/device-codes/generate"
        << R"({"uniqueId":"u","deviceType":"AppleTV","name":"n","model":"m","manufacturer":"Apple","osName":"tvOS"})"
        << false << 400;
    QTest::newRow("phone not a number") << "POST" << "/v1/auth/send-phone-code" << R"({"phone":"call me"})" << false
                                        << 400;
    // This row and the next swap what is wrong: here the item exists and the type is unknown,
    // there the type is accepted and the item is unknown. The first gives 400, the second 404.
    QTest::newRow("complaint type unknown")
        << "POST" << "/v1/complaints/vod" << QStringLiteral(R"({"itemId":"%1","complaintType":"noPicture"})").arg(film)
        << false << 400;
    QTest::newRow("complaint item unknown")
        << "POST" << "/v1/complaints/vod"
        << QStringLiteral(R"({"itemId":"%1","complaintType":"noSound"})").arg(QUuid::createUuid().toString(QUuid::WithoutBraces))
        << false << 404;
    // The account and the film are fine here and only the fraction is refused. The anonymous row
    // below sends the whole number 12, so its 403 is due to the token alone.
    QTest::newRow("bookmark position fractional") << "POST" << "/v1/bookmarks/assets/" + film
                                                  << R"({"position":12.5})" << true << 400;
    QTest::newRow("bookmark without body") << "POST" << "/v1/bookmarks/assets/" + film << "" << true << 400;
    QTest::newRow("anonymous bookmark") << "POST" << "/v1/bookmarks/assets/" + film << R"({"position":12})" << false
                                        << 403;
    QTest::newRow("profile rating unknown")
        << "POST" << "/v1/account/profiles"
        << QStringLiteral(R"({"id":"%1","name":"x","parentLockMpaaRating":"PG-13"})")
               .arg(QUuid::createUuid().toString(QUuid::WithoutBraces))
        << true << 400;
    // The id is well formed but does not belong to the signed-in account, so it is answered as not
    // found.
    QTest::newRow("switch to a stranger's profile")
        << "POST" << "/v1/account/devices/change-profile"
        << QStringLiteral(R"({"id":"%1"})").arg(QString::fromStdString(devserver::uuidFromKey("profile/premium-adult")))
        << true << 404;
    QTest::newRow("unknown subscription status") << "GET" << "/v1/subscriptions/status/gold" << "" << false << 404;
}

void TestDemoBackend::rejectsWhatClientsGetWrong()
{
    QFETCH(QString, method);
    QFETCH(QString, target);
    QFETCH(QString, body);
    QFETCH(bool, signedIn);
    QFETCH(int, status);

    ScriptedServer &server = *m_shared;
    // A new client for each row, so no token or connection is left over from the row before.
    DemoClient api(server);
    if (signedIn)
        api.setToken(server.demo()->signIn(devserver::DemoBackend::kDemoPhone).accessToken);
    else
        api.anonymous();
    const DemoReply reply = api.send(method.toStdString(), target.toStdString(), body.toStdString());
    QCOMPARE(reply.status, status);
    // Each refusal has to be a JSON object with a message. For a body that is not JSON, json()
    // returns a discarded value, so this line fails cleanly instead of throwing.
    QVERIFY(reply.json().is_object());
    QVERIFY(reply.json().contains("message"));
    // HTTP requires a 405 answer to name the methods the path does take.
    if (status == 405)
        QVERIFY(!reply.header("Allow").empty());
}

void TestDemoBackend::stateFollowsTheProfile()
{
    ScriptedServer server(true);
    DemoClient api(server);
    // The whole pair is kept, since the refresh after the profile switch needs both tokens.
    const auto pair = server.demo()->signIn(devserver::DemoBackend::kDemoPhone);
    api.setToken(pair.accessToken);
    const std::string film = devserver::uuidFromKey("asset/f30");
    QCOMPARE(api.post("/v1/bookmarks/assets/" + film, {{"position", 930}}).status, 204);
    // The answer is a list even for a single asset, so an asset without a bookmark can be shown as
    // an empty one.
    const json bookmark = api.get("/v1/bookmarks/assets/" + film).json();
    QCOMPARE(bookmark.size(), size_t(1));
    QCOMPARE(bookmark[0]["position"], json(930));

    // The continue-watching row leads with it and carries the position.
    const json rows = api.get("/v1/main-sections/personal/itemsets?skip=0&take=15&includeContent=12").json();
    // Stays null if no row is fed by bookmarks, and the is_object() check then stops the test
    // before the nested lookups.
    json continueRow;
    for (const auto &row : rows["items"])
        if (row["datasourceType"] == "bookmark")
            continueRow = row;
    QVERIFY(continueRow.is_object());
    QCOMPARE(continueRow["content"]["items"][0]["asset"]["id"], json(film));
    QCOMPARE(continueRow["content"]["items"][0]["asset"]["bookmarkPosition"], json(930));
    // The same film through the other route. Here the items are the assets themselves, while the
    // row above wraps each in an "asset" object.
    QCOMPARE(api.get("/v1/assets/collections/continue-watch/content").json()["items"][0]["id"], json(film));

    // Another profile: switch, refresh, and its own (empty) history.
    const std::string child = server.demo()->profileIdOf(devserver::DemoBackend::kDemoPhone, "Маша");
    // The switch answers 204 without tokens. The new profile reaches the client only through the
    // refresh below, whose access token has to name it in profileId.
    QCOMPARE(api.post("/v1/account/devices/change-profile", {{"id", child}}).status, 204);
    const DemoReply refreshed = api.post("/v1/auth/refresh-token", {{"accessToken", pair.accessToken},
                                                                    {"refreshToken", pair.refreshToken},
                                                                    {"device", DemoClient::device()}});
    QCOMPARE(refreshed.status, 200);
    QCOMPARE(jwtClaims(refreshed.json()["accessToken"]).value("profileId", ""), child);
    api.setToken(refreshed.json()["accessToken"]);
    // The bookmark at 930 belongs to the adult profile, so the child's list for the same film has
    // to be empty.
    QVERIFY(api.get("/v1/bookmarks/assets/" + film).json().empty());

    // From here on the client holds the child's token, so the favourites and the watched list are
    // the child's.
    QCOMPARE(api.post("/v1/favorites/assets/" + film, nullptr).status, 204);
    // Asks the server anew at each call, so the lists before and after the removal are separate
    // answers.
    auto favouriteIds = [&] {
        std::vector<std::string> ids;
        const json page = api.get("/v1/favorites/assets?skip=0").json();
        for (const auto &f : page["items"])
            ids.push_back(f["id"]);
        return ids;
    };
    const auto before = favouriteIds();
    // Exactly one, so a film listed twice would fail as well.
    QVERIFY(std::count(before.begin(), before.end(), film) == 1);
    QCOMPARE(api.send("DELETE", "/v1/favorites/assets/" + film).status, 204);
    const auto after = favouriteIds();
    QVERIFY(std::count(after.begin(), after.end(), film) == 0);

    // Watching is reported with the asset in return.
    const DemoReply watched = api.post("/v1/watched/assets/" + film, {{"totalDuration", 6780}});
    QCOMPARE(watched.status, 200);
    QCOMPARE(watched.json()["id"], json(film));
    // The film just reported has to come first in the list.
    QCOMPARE(api.get("/v1/watched/assets?groupBySerials=false").json()["items"][0]["id"], json(film));
}

void TestDemoBackend::profilesAndPins()
{
    ScriptedServer server(true);
    DemoClient api(server);
    api.setToken(server.demo()->signIn(devserver::DemoBackend::kDemoPhone).accessToken);
    const json profiles = api.get("/v1/account/profiles").json();
    // A copy of the profile as the server sent it. Posting it back with the same id updates that
    // profile, so only pinCode differs between the requests.
    json adult = profiles[0];
    QVERIFY(!adult.contains("pinCode"));

    // Four characters, but one is a letter, so the length alone is not enough.
    adult["pinCode"] = "12a4";
    QCOMPARE(api.post("/v1/account/profiles", adult).status, 400);
    adult["pinCode"] = "4321";
    QCOMPARE(api.post("/v1/account/profiles", adult).status, 200);
    QCOMPARE(api.get("/v1/account/profiles").json()[0]["pinCode"], json("4321"));
    // Sending the PIN works only while the profile has one: 204 here, 400 after it has been
    // removed below.
    QCOMPARE(api.post("/v1/account/profiles/" + adult["id"].get<std::string>() + "/send-pin/phone", nullptr).status,
             204);

    // A PIN is removed by leaving the field out. The posted profile therefore replaces the stored
    // one and is not merged into it, and a client that forgets the field drops the PIN.
    adult.erase("pinCode");
    QCOMPARE(api.post("/v1/account/profiles", adult).status, 200);
    QVERIFY(!api.get("/v1/account/profiles").json()[0].contains("pinCode"));
    QCOMPARE(api.post("/v1/account/profiles/" + adult["id"].get<std::string>() + "/send-pin/phone", nullptr).status,
             400);
}

void TestDemoBackend::subscriptionGatesPlayback()
{
    ScriptedServer server(true);
    DemoClient api(server);
    const auto pair = server.demo()->signIn(devserver::DemoBackend::kDemoPhone);
    api.setToken(pair.accessToken);
    // A film that needs the subscription is still described to an account without one, but marked
    // as not playable and without its contentUrl. The free film below is the counter-check that
    // contentUrl is normally there.
    const json locked = api.get("/v1/assets/" + kPremiumFilm).json();
    QVERIFY(!locked.contains("contentUrl"));
    QCOMPARE(locked["isAvailableForPlay"], json(false));
    QVERIFY(api.get("/v1/assets/" + kPremiumFilm + "/stream").json().contains("error"));
    QVERIFY(api.get("/v1/assets/" + kFilm).json().contains("contentUrl"));

    // Ends up with the last premium channel of the demo data, which has to contain at least one.
    std::string premiumChannel;
    for (const auto &ch : server.demo()->liveTv().channels())
        if (ch.premium)
            premiumChannel = ch.id;
    const json channelLocked = api.get("/v1/tv-channels/" + premiumChannel + "/stream").json();
    QVERIFY(!channelLocked.contains("url"));
    // The answer for a locked channel names the subscription that would open it, so the app can
    // offer it.
    QCOMPARE(channelLocked["subscriptions"][0]["uri"], json("plus"));

    // Changes the account on the server only. The refresh that follows gets an access token whose
    // subscriptions claim is "plus", and the same film and channel are then asked for again with
    // it.
    server.demo()->setSubscribed(devserver::DemoBackend::kDemoPhone, true);
    const DemoReply refreshed = api.post("/v1/auth/refresh-token", {{"accessToken", pair.accessToken},
                                                                    {"refreshToken", pair.refreshToken},
                                                                    {"device", DemoClient::device()}});
    QCOMPARE(jwtClaims(refreshed.json()["accessToken"]).value("subscriptions", ""), std::string("plus"));
    api.setToken(refreshed.json()["accessToken"]);
    QVERIFY(api.get("/v1/assets/" + kPremiumFilm).json().contains("contentUrl"));
    QVERIFY(api.get("/v1/tv-channels/" + premiumChannel + "/stream").json().contains("url"));
    // The subscription has to read as active in both places the app can ask: its own status and
    // the account's list.
    const json status = api.get("/v1/subscriptions/status/plus").json();
    QCOMPARE(status["status"], json("active"));
    QCOMPARE(api.get("/v1/account").json()["subscriptions"][0]["userSubscription"]["status"], json("active"));
}

void TestDemoBackend::oneTimeWebLogin()
{
    ScriptedServer server(true);
    DemoClient api(server);
    api.setToken(server.demo()->signIn(devserver::DemoBackend::kDemoPhone).accessToken);
    // Fetches a new token at each call, because a link works only once. The go value is the page
    // to open after the login: "/subscription/" has to lead to "/web/subscription/". A value
    // starting with two slashes would be read by a browser as another host, so it has to fall back
    // to "/web/".
    auto link = [&](const std::string &go) {
        const json token = api.get("/v1/auth/generate/onetime-token").json();
        return "/web/login/onetime?t=" + token["token"].get<std::string>() + "&uid=" + token["userId"].get<std::string>()
               + "&go=" + go;
    };
    const std::string first = link("/subscription/");
    const DemoReply opened = api.get(first);
    // The client does not follow redirects by default, so the 303 and its headers can be checked
    // directly.
    QCOMPARE(opened.status, 303);
    QCOMPARE(QString::fromStdString(opened.header("Location")), QStringLiteral("/web/subscription/"));
    // HttpOnly keeps page scripts from reading the session cookie, and Secure keeps it off plain
    // HTTP.
    const QString cookie = QString::fromStdString(opened.header("Set-Cookie"));
    QVERIFY(cookie.startsWith("qsession=") && cookie.contains("HttpOnly") && cookie.contains("Secure"));
    QCOMPARE(api.get(first).status, 403); // one use only
    // The link never leads off the site.
    QCOMPARE(QString::fromStdString(api.get(link("//elsewhere.example/")).header("Location")), QStringLiteral("/web/"));
}

void TestDemoBackend::scriptsWinOverTheBackend()
{
    ScriptedServer server(true);
    DemoClient api(server);
    api.anonymous();
    // The scripted answer has to come in place of the back end's, although the token is valid and
    // the path exists.
    server.on("GET", "/v1/main-sections/", {500, R"({"error":"scripted"})"});
    QCOMPARE(api.get("/v1/main-sections/").status, 500);
    // Takes the script away, and the same request reaches the back end again.
    server.clearScripts();
    QCOMPARE(api.get("/v1/main-sections/").status, 200);
    // Both requests are counted, whether a script or the back end answered, and clearScripts()
    // leaves the count as it is.
    QCOMPARE(server.count("GET", "/v1/main-sections/"), 2);
}

// Runs on a QCoreApplication, so the test needs no display. The .moc include below is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDemoBackend)
#include "tst_demobackend.moc"
