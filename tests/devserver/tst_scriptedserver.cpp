/*
 * Exercises ScriptedServer over HTTPS on loopback, mostly through Qt's network stack and, where
 * raw control of the exchange matters, through cpp-httplib. Each test starts its own server, so
 * scripts and request records do not leak between tests. Scripted answers have to be registered
 * before the request that should receive them. at() turns a path into a URL on that server,
 * fetch() runs one blocking exchange and copies the outcome into a Reply, and the test then
 * compares that Reply, or the server's own record of the request, with what was scripted.
 */
#include "ScriptedServer.h"
#include "TestPaths.h"

#include <httplib.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QtTest>

using namespace quenvia::test;

namespace {

// A copy of what a finished QNetworkReply held, so it stays usable after fetch() has destroyed the
// manager and the reply.
struct Reply {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;
    // Returns the first match, ignoring case. A missing header and one with an empty value both
    // come back as an empty array, so this cannot tell them apart.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &[key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
};

// Adds the CA to the default configuration instead of replacing its list. A path that yields no
// certificates is not reported here; it shows later as a failed handshake.
QSslConfiguration trusting(const QString &caPath)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(QSslCertificate::fromPath(caPath));
    return config;
}

// One exchange on a fresh manager, so no verified connection is reused across trust settings.
Reply fetch(const QUrl &url, const QByteArray &method = "GET", const QByteArray &body = {},
            const QList<QPair<QByteArray, QByteArray>> &headers = {},
            const std::optional<QSslConfiguration> &ssl = trusting(caCertificatePath()))
{
    // The manager owns the reply and dies when this function returns, which is why everything is
    // copied into result first.
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Passing std::nullopt leaves Qt's default configuration in place, without the test CA.
    if (ssl)
        request.setSslConfiguration(*ssl);
    // Aborts a stalled transfer after 10 seconds. The abort also emits finished, so the loop below
    // ends instead of hanging the test run.
    request.setTransferTimeout(10000);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply *reply = manager.sendCustomRequest(request, method, body);
    QEventLoop loop;
    // The exchange advances inside the event loop, so connecting after the send does not miss the
    // signal.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    Reply result;
    result.error = reply->error();
    // Without an HTTP response the attribute is an invalid QVariant and toInt() gives 0, the value
    // dropsTheConnection() checks for.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.headers = reply->rawHeaderPairs();
    reply->deleteLater();
    return result;
}

// Expects a path that starts with a slash and is already percent-encoded. mid(1) cuts that slash,
// "/ping" becoming "ping", so baseUrl() has to end with one. Working on encoded bytes keeps an
// escape such as %2C as written.
QUrl at(const ScriptedServer &server, const char *encodedPathAndQuery)
{
    return QUrl::fromEncoded(server.baseUrl().toUtf8() + QByteArray(encodedPathAndQuery).mid(1), QUrl::StrictMode);
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot ending in _data with the one of the
// same name, which then runs once per row.
class TestScriptedServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void trustsOnlyTheTestCa();
    void rawClientTrustsOnlyTheTestCa();
    void answersAreNotCompressed_data();
    void answersAreNotCompressed();
    void scriptedAnswers_data();
    void scriptedAnswers();
    void delaysTheAnswer();
    void dropsTheConnection();
    void sequenceRepeatsItsLastAnswer();
    void recordsRequestsAsSent();
    void unscriptedPathIsJsonNotFound();
    void servesMediaWithTheirTypes_data();
    void servesMediaWithTheirTypes();
    void refusesPathsOutsideTheMedia();
};

void TestScriptedServer::trustsOnlyTheTestCa()
{
    ScriptedServer server;
    server.on("GET", "/ping", {200, R"({"ok":true})"});
    const QUrl url = at(server, "/ping");

    const Reply trusted = fetch(url);
    QCOMPARE(trusted.error, QNetworkReply::NoError);
    QCOMPARE(trusted.body, QByteArray(R"({"ok":true})"));

    // With another CA, or with the system's alone, the handshake must fail before any HTTP is
    // spoken.
    const Reply foreign = fetch(url, "GET", {}, {}, trusting(otherCaCertificatePath()));
    QCOMPARE(foreign.error, QNetworkReply::SslHandshakeFailedError);
    const Reply systemOnly = fetch(url, "GET", {}, {}, std::nullopt);
    QCOMPARE(systemOnly.error, QNetworkReply::SslHandshakeFailedError);
    // The two refused handshakes left no request behind, so just the first fetch is counted.
    QCOMPARE(server.count("GET", "/ping"), 1);
}

// Repeats the trust check with httplib, which verifies certificates by its own route and not
// through Qt's configuration.
void TestScriptedServer::rawClientTrustsOnlyTheTestCa()
{
    ScriptedServer server;
    server.on("GET", "/ping", {204, ""});
    httplib::SSLClient good("127.0.0.1", server.port());
    good.set_ca_cert_path(caCertificatePath().toStdString().c_str());
    good.enable_server_certificate_verification(true);
    const auto ok = good.Get("/ping");
    // The result is empty when no response arrived, so it must be tested before it is
    // dereferenced.
    QVERIFY(ok);
    QCOMPARE(ok->status, 204);

    httplib::SSLClient bad("127.0.0.1", server.port());
    bad.set_ca_cert_path(otherCaCertificatePath().toStdString().c_str());
    bad.enable_server_certificate_verification(true);
    const auto refused = bad.Get("/ping");
    QVERIFY(!refused);
    // The exact error matters: a server that could not be reached would also give an empty result,
    // but for another reason.
    QCOMPARE(refused.error(), httplib::Error::SSLServerVerification);
}

void TestScriptedServer::answersAreNotCompressed_data()
{
    QTest::addColumn<bool>("withBackend");
    QTest::addColumn<QByteArray>("acceptEncoding");
    QTest::newRow("scripted, br") << false << QByteArray("br;q=1.0, gzip;q=0.9, deflate;q=0.8");
    QTest::newRow("scripted, gzip") << false << QByteArray("gzip, deflate");
    QTest::newRow("back end, br") << true << QByteArray("gzip, deflate, br");
}

// Compressing costs tens of milliseconds per answer (brotli at its best quality) and gains nothing on
// loopback; answers go out byte for byte as made, while the request record keeps the header as sent.
void TestScriptedServer::answersAreNotCompressed()
{
    QFETCH(bool, withBackend);
    QFETCH(QByteArray, acceptEncoding);

    ScriptedServer server(withBackend);
    std::string body = R"({"items":[)";
    // Builds 10,301 bytes of repetitive JSON, a body that compression would visibly shrink. The
    // comma goes before every item but the first.
    for (int i = 0; i < 400; ++i)
        body += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + R"(,"title":"Film"})";
    body += "]}";
    const std::string path = withBackend ? "/web" : "/v1/items"; // the demo's web page is text/html
    if (!withBackend)
        server.on("GET", path, {200, body});

    httplib::SSLClient client("127.0.0.1", server.port());
    client.set_ca_cert_path(caCertificatePath().toStdString().c_str());
    client.enable_server_certificate_verification(true);
    // Otherwise httplib would unpack a compressed body itself, and the comparison with the
    // original would pass regardless.
    client.set_decompress(false);
    const auto res = client.Get(path.c_str(), {{"Accept-Encoding", acceptEncoding.toStdString()}});
    QVERIFY(res);
    QCOMPARE(res->status, 200);
    QVERIFY2(!res->has_header("Content-Encoding"), res->get_header_value("Content-Encoding").c_str());
    // The back end's page is not known here, so a minimum size stands in for the exact comparison
    // and rules out an empty or trivial answer.
    QVERIFY(res->body.size() > 200);
    if (!withBackend)
        QCOMPARE(res->body, body);
    // Compares the announced length with the bytes received. A missing header reads as an empty
    // string and fails too.
    QCOMPARE(res->get_header_value("Content-Length"), std::to_string(res->body.size()));
    QCOMPARE(QByteArray::fromStdString(server.requests().back().header("Accept-Encoding")), acceptEncoding);
}

void TestScriptedServer::scriptedAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("headerName");
    QTest::addColumn<QByteArray>("headerValue");
    QTest::addColumn<QNetworkReply::NetworkError>("error");

    QTest::newRow("created") << 201 << QByteArray(R"({"id":7})") << QByteArray("application/json")
                             << QByteArray("Location") << QByteArray("/items/7") << QNetworkReply::NoError;
    QTest::newRow("unavailable with retry-after")
        << 503 << QByteArray(R"({"error":"busy"})") << QByteArray("application/json") << QByteArray("Retry-After")
        << QByteArray("3") << QNetworkReply::ServiceUnavailableError;
    // The broken JSON has to arrive untouched, and Qt reports no error because the HTTP exchange
    // itself succeeded.
    QTest::newRow("malformed json") << 200 << QByteArray(R"({"items":[1,2,)") << QByteArray("application/json")
                                    << QByteArray("X-Trace") << QByteArray("abc") << QNetworkReply::NoError;
    QTest::newRow("unauthorized text") << 401 << QByteArray("denied") << QByteArray("text/plain")
                                       << QByteArray("X-Reason") << QByteArray("expired")
                                       << QNetworkReply::AuthenticationRequiredError;
}

void TestScriptedServer::scriptedAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, headerName);
    QFETCH(QByteArray, headerValue);
    QFETCH(QNetworkReply::NetworkError, error);

    ScriptedServer server;
    ScriptedAnswer answer{status, body.toStdString(), contentType.toStdString()};
    answer.headers = {{headerName.toStdString(), headerValue.toStdString()}};
    server.on("POST", "/v1/thing", answer);

    const Reply reply = fetch(at(server, "/v1/thing"), "POST", "{}");
    // Qt derives the error from the status: 503 becomes ServiceUnavailableError and 401
    // AuthenticationRequiredError, while 200 and 201 give NoError.
    QCOMPARE(reply.error, error);
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.body, body);
    // An exact match, so a charset parameter added by the server would fail here.
    QCOMPARE(reply.header("Content-Type"), contentType);
    QCOMPARE(reply.header(headerName), headerValue);
    // Another method on the same path is not scripted.
    QCOMPARE(fetch(at(server, "/v1/thing")).status, 404);
}

void TestScriptedServer::delaysTheAnswer()
{
    ScriptedServer server;
    ScriptedAnswer slow{200, "{}"};
    slow.delayMs = 600;
    server.on("GET", "/slow", slow);
    server.on("GET", "/fast", {200, "{}"});

    QElapsedTimer timer;
    timer.start();
    QCOMPARE(fetch(at(server, "/fast")).status, 200);
    // restart() returns the time so far and begins again from zero, so the fast exchange does not
    // count towards the slow one.
    const qint64 fast = timer.restart();
    QCOMPARE(fetch(at(server, "/slow")).status, 200);
    QVERIFY2(timer.elapsed() >= 600, qPrintable(QString::number(timer.elapsed())));
    // Shows that the delay belongs to the scripted answer and is not a cost of every exchange.
    QVERIFY(fast < 600);
}

void TestScriptedServer::dropsTheConnection()
{
    ScriptedServer server;
    ScriptedAnswer drop;
    drop.dropConnection = true;
    server.on("GET", "/gone", drop);

    const Reply reply = fetch(at(server, "/gone"));
    QCOMPARE(reply.error, QNetworkReply::RemoteHostClosedError);
    QCOMPARE(reply.status, 0);
    // A lower bound, since a client may send a request again when its connection closes without an
    // answer.
    QVERIFY(server.count("GET", "/gone") >= 1);
    // The server keeps serving after a drop.
    server.on("GET", "/gone", {200, "{}"});
    QCOMPARE(fetch(at(server, "/gone")).status, 200);
}

void TestScriptedServer::sequenceRepeatsItsLastAnswer()
{
    ScriptedServer server;
    server.onSequence("GET", "/flaky", {{500, "{}"}, {502, "{}"}, {200, R"({"n":3})"}});
    QList<int> statuses;
    for (int i = 0; i < 5; ++i)
        statuses << fetch(at(server, "/flaky")).status;
    // Five requests meet three answers: the first three use them in order, and the fourth and
    // fifth get the last one, 200, again.
    QCOMPARE(statuses, (QList<int>{500, 502, 200, 200, 200}));

    server.clearScripts();
    QCOMPARE(fetch(at(server, "/flaky")).status, 404);
}

void TestScriptedServer::recordsRequestsAsSent()
{
    ScriptedServer server;
    server.on("PUT", "/v1/items/a%20b", {200, "{}"});
    const QByteArray body = R"({"name":"Фильм","n":1})";
    // The query mixes forms that decoding and re-encoding could change: an escaped comma, a bare
    // colon, escaped UTF-8, an escaped plus and a name without a value.
    const Reply reply = fetch(at(server, "/v1/items/a%20b?ids=1%2C2&at=12:30&q=%D0%BA%2B&flag"), "PUT", body,
                              {{"Authorization", "Bearer t0ken"}, {"X-Device", "box-1"},
                               {"Content-Type", "application/json"}});
    QCOMPARE(reply.status, 200);

    const auto recorded = server.requests();
    QCOMPARE(recorded.size(), size_t(1));
    // Refers into the local copy of the record, so it stays valid after clearRequests() below.
    const ReceivedRequest &r = recorded.front();
    QCOMPARE(QString::fromStdString(r.method), QStringLiteral("PUT"));
    QCOMPARE(QString::fromStdString(r.path), QStringLiteral("/v1/items/a%20b"));
    QCOMPARE(QString::fromStdString(r.rawQuery), QStringLiteral("ids=1%2C2&at=12:30&q=%D0%BA%2B&flag"));
    QCOMPARE(QString::fromStdString(r.target), QStringLiteral("/v1/items/a%20b?ids=1%2C2&at=12:30&q=%D0%BA%2B&flag"));
    QCOMPARE(QByteArray::fromStdString(r.body), body);
    // Header lookup ignores case, and a missing header gives an empty string.
    QCOMPARE(QString::fromStdString(r.header("authorization")), QStringLiteral("Bearer t0ken"));
    QCOMPARE(QString::fromStdString(r.header("X-DEVICE")), QStringLiteral("box-1"));
    QCOMPARE(QString::fromStdString(r.header("X-Missing")), QString());
    QCOMPARE(server.count("PUT", "/v1/items/a%20b"), 1);
    // count() accepts the decoded spelling as well: "a b" and "a%20b" find the same single
    // request.
    QCOMPARE(server.count("PUT", "/v1/items/a b"), 1);
    QCOMPARE(server.count("GET", "/v1/items/a%20b"), 0);

    server.clearRequests();
    QVERIFY(server.requests().empty());
}

void TestScriptedServer::unscriptedPathIsJsonNotFound()
{
    ScriptedServer server;
    const Reply reply = fetch(at(server, "/nothing/here?x=1"));
    QCOMPARE(reply.status, 404);
    // Unlike the scripted answers, this one may carry a charset parameter after the type.
    QVERIFY(reply.header("Content-Type").startsWith("application/json"));
    const QJsonDocument doc = QJsonDocument::fromJson(reply.body);
    QVERIFY(doc.isObject());
    QVERIFY(doc.object().contains("message"));
}

void TestScriptedServer::servesMediaWithTheirTypes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("contentType");
    QTest::newRow("master playlist") << "/media/film/master.m3u8" << QByteArray("application/vnd.apple.mpegurl");
    QTest::newRow("segment") << "/media/film/stream_0/seg_000.ts" << QByteArray("video/mp2t");
}

void TestScriptedServer::servesMediaWithTheirTypes()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, contentType);
    ScriptedServer server;
    const Reply reply = fetch(at(server, path.toUtf8().constData()));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.header("Content-Type"), contentType);
    // Drops the six characters of "/media", so "/media/film/master.m3u8" is read from
    // "/film/master.m3u8" under mediaDir().
    QFile file(mediaDir() + path.mid(QStringLiteral("/media").size()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(reply.body, file.readAll());
}

void TestScriptedServer::refusesPathsOutsideTheMedia()
{
    ScriptedServer server;
    httplib::SSLClient client("127.0.0.1", server.port());
    client.set_ca_cert_path(caCertificatePath().toStdString().c_str());
    client.enable_server_certificate_verification(true);
    // Tries an escaped "..", a plain "..", a double slash leading to an absolute path, and a climb
    // that starts inside an existing media folder.
    for (const char *target : {"/media/%2e%2e/pki/server-key.pem", "/media/../pki/server-key.pem",
                               "/media//etc/passwd", "/media/film/../../pki/ca.pem"}) {
        const auto res = client.Get(target);
        QVERIFY2(res, target);
        QCOMPARE(res->status, 404);
        // Checks the content as well as the status, so key text inside a 404 body would still
        // fail.
        QVERIFY(res->body.find("PRIVATE KEY") == std::string::npos);
    }
}

QTEST_GUILESS_MAIN(TestScriptedServer)
#include "tst_scriptedserver.moc"
