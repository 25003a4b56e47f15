#include "ResidentMemory.h"
#include "ScriptedServer.h"
#include "TestPaths.h"

#include <core/Server.h>

#include <QSslSocket>
#include <QtTest>

#include <httplib.h>

#include <atomic>
#include <future>
#include <thread>

using namespace quenvia::test;

// The peer under the faults a test run or a hostile client brings: stops at any moment, bounded memory,
// slow clients, odd paths.
class TestPeerLimits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startAndStopAtOnce();
    void controlCharactersInPathsAreRefused_data();
    void controlCharactersInPathsAreRefused();
    void requestBodiesAreCapped_data();
    void requestBodiesAreCapped();
    void requestHeadsAreCapped_data();
    void requestHeadsAreCapped();
    void recordKeepsTheNewestRequests();
    void slowClientsDoNotStarveOthers();
};

// A stop that comes right after the start (a test whose body is empty, a fixture torn down at once) must
// neither hang nor leave the port in use; the cycles run on a thread of their own so that a hang fails
// the test instead of blocking it.
void TestPeerLimits::startAndStopAtOnce()
{
    constexpr int cycles = 2000;
    std::atomic<int> done{0};
    auto run = std::async(std::launch::async, [&] {
        for (int i = 0; i < cycles; ++i) {
            ScriptedServer server;
            if (i % 2)
                server.server().stop(); // a second stop, from the destructor, is harmless
            done = i + 1;
        }
    });
    const auto outcome = run.wait_for(std::chrono::seconds(90));
    if (outcome != std::future_status::ready) {
        // The thread is stuck in join(); leave it to the process exit.
        std::thread([future = std::move(run)]() mutable { future.wait(); }).detach();
        QFAIL(qPrintable(QStringLiteral("start/stop hung in cycle %1 of %2").arg(done + 1).arg(cycles)));
    }
    run.get();
    QCOMPARE(done.load(), cycles);
}

namespace {

// A client that sends the target exactly as written, percent escapes included.
struct RawClient : httplib::SSLClient {
    explicit RawClient(int port) : httplib::SSLClient("127.0.0.1", port)
    {
        set_ca_cert_path(caCertificatePath().toStdString().c_str());
        enable_server_certificate_verification(true);
        set_url_encode(false);
    }
};

// The options a ScriptedServer starts with, for a peer that a test configures itself.
devserver::ServerOptions peerOptions()
{
    devserver::ServerOptions options;
    options.certPath = serverCertificatePath().toStdString();
    options.keyPath = serverKeyPath().toStdString();
    options.mediaDir = mediaDir().toStdString();
    options.keepAliveSeconds = 2;
    return options;
}

// Posts `bytes` of filler in chunks, chunked or with the length declared.
httplib::Result postFiller(httplib::SSLClient &client, const std::string &target, size_t bytes, bool chunked)
{
    const std::string filler(64 * 1024, 'x');
    const auto type = "application/octet-stream";
    if (chunked)
        return client.Post(target.c_str(), [&](size_t offset, httplib::DataSink &sink) {
            if (offset >= bytes) {
                sink.done();
                return true;
            }
            return sink.write(filler.data(), std::min(filler.size(), bytes - offset));
        }, type);
    return client.Post(target.c_str(), bytes, [&](size_t, size_t length, httplib::DataSink &sink) {
        return sink.write(filler.data(), std::min(filler.size(), length));
    }, type);
}

} // namespace

void TestPeerLimits::controlCharactersInPathsAreRefused_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("type");
    const QString segment = QStringLiteral("/media/live/a/seg_000.ts");
    QTest::newRow("plain segment") << segment << 200 << QStringLiteral("video/mp2t");
    QTest::newRow("NUL before another extension") << segment + QStringLiteral("%00.html") << 400 << QString();
    QTest::newRow("line feed") << segment + QStringLiteral("%0a") << 400 << QString();
    QTest::newRow("DEL") << segment + QStringLiteral("%7F") << 400 << QString();
    QTest::newRow("tab in an API path") << QStringLiteral("/v1/assets/a%09b") << 400 << QString();
    QTest::newRow("escaped percent stays a name") << segment + QStringLiteral("%2500.html") << 404 << QString();
}

void TestPeerLimits::controlCharactersInPathsAreRefused()
{
    QFETCH(QString, target);
    QFETCH(int, status);
    QFETCH(QString, type);
    ScriptedServer server;
    RawClient client(server.port());
    const auto res = client.Get(target.toStdString().c_str());
    QVERIFY2(res, "no answer");
    QCOMPARE(res->status, status);
    if (!type.isEmpty())
        QCOMPARE(QString::fromStdString(res->get_header_value("Content-Type")), type);
}

// A body past the limit never reaches a handler, whether its length is declared or it comes chunked (httplib
// itself checks only a declared one); the peer answers 413 unless the client is still busy sending.
void TestPeerLimits::requestBodiesAreCapped_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<bool>("accepted");
    constexpr qint64 mib = 1024 * 1024;
    QTest::newRow("40 MiB chunked") << 40 * mib << true << false;
    QTest::newRow("40 MiB declared") << 40 * mib << false << false;
    QTest::newRow("1 MiB chunked") << mib << true << true;
    QTest::newRow("at the limit, declared") << 16 * mib << false << true;
}

void TestPeerLimits::requestBodiesAreCapped()
{
    QFETCH(qint64, bytes);
    QFETCH(bool, chunked);
    QFETCH(bool, accepted);
    ScriptedServer server;
    server.on("POST", "/v1/upload", ScriptedAnswer{200, "{}", "application/json"});
    RawClient client(server.port());
    const auto res = postFiller(client, "/v1/upload", size_t(bytes), chunked);
    QCOMPARE(server.count("POST", "/v1/upload"), accepted ? 1 : 0);
    if (accepted) {
        QVERIFY(res);
        QCOMPARE(res->status, 200);
        QCOMPARE(qint64(server.requests().back().body.size()), bytes);
    } else if (res) {
        QCOMPARE(res->status, 413);
    }
}

namespace {

// Sends one GET whose head has `headers` filler lines, a megabyte at a time, and returns the status
// line of the answer ("" when there is none).
QByteArray getWithHeaders(int port, qint64 headers)
{
    QSslSocket socket;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(caCertificatePath()));
    socket.setSslConfiguration(tls);
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), quint16(port), QStringLiteral("127.0.0.1"));
    if (!socket.waitForEncrypted(10000))
        return {};
    socket.write("GET /v1/probe HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    const QByteArray line = "X-Filler: y\r\n";
    const qint64 perChunk = 1024 * 1024 / line.size();
    for (qint64 sent = 0; sent < headers;) {
        const qint64 count = std::min(perChunk, headers - sent);
        socket.write(line.repeated(count));
        sent += count;
        while (socket.bytesToWrite() > 0)
            if (!socket.waitForBytesWritten(10000))
                return {};
    }
    socket.write("\r\n");
    QByteArray answer;
    while (!answer.contains("\r\n") && socket.waitForReadyRead(15000))
        answer += socket.readAll();
    return answer.left(answer.indexOf("\r\n"));
}

} // namespace

// httplib bounds a header line but not their number: a head of a million lines was kept whole (8 such
// requests took the demo back end from 60 MB to 1.19 GB). Past 256 lines the peer answers 431 and
// keeps none of them.
void TestPeerLimits::requestHeadsAreCapped_data()
{
    QTest::addColumn<qint64>("headers");
    QTest::addColumn<QByteArray>("status");
    QTest::newRow("a million") << qint64(1000000) << QByteArray("HTTP/1.1 431 Request Header Fields Too Large");
    // With the Host line.
    QTest::newRow("one past the bound") << qint64(256) << QByteArray("HTTP/1.1 431 Request Header Fields Too Large");
    QTest::newRow("at the bound") << qint64(255) << QByteArray("HTTP/1.1 200 OK");
}

void TestPeerLimits::requestHeadsAreCapped()
{
    QFETCH(qint64, headers);
    QFETCH(QByteArray, status);
    ScriptedServer server;
    server.on("GET", "/v1/probe", ScriptedAnswer{200, "{}", "application/json"});
    QVERIFY(resetResidentPeak());
    const qint64 before = residentBytes();
    QCOMPARE(getWithHeaders(server.port(), headers), status);
    const qint64 grown = residentPeakBytes() - before;
    QVERIFY2(grown < 48 * 1024 * 1024, qPrintable(QString::number(grown)));
    QCOMPARE(server.count("GET", "/v1/probe"), status.contains("200") ? 1 : 0);
    // The peer goes on answering others.
    RawClient client(server.port());
    const auto res = client.Get("/v1/probe");
    QVERIFY(res);
    QCOMPARE(res->status, 200);
}

// The record keeps the newest requests within its bounds (it held every body for the life of the process);
// a peer that is not asked to record keeps none.
void TestPeerLimits::recordKeepsTheNewestRequests()
{
    constexpr size_t bodyBytes = 15 * 1024 * 1024;
    constexpr int posts = 6;
    ScriptedServer server;
    server.on("POST", "/v1/upload", ScriptedAnswer{200, "{}", "application/json"});
    RawClient client(server.port());
    for (int i = 0; i < posts; ++i) {
        const auto res = postFiller(client, "/v1/upload?n=" + std::to_string(i), bodyBytes, false);
        QVERIFY(res && res->status == 200);
    }
    const auto requests = server.requests();
    QVERIFY2(requests.size() < size_t(posts), qPrintable(QString::number(requests.size())));
    size_t kept = 0;
    for (const auto &request : requests)
        kept += request.body.size();
    QVERIFY(kept <= devserver::Server::recordMaxBodyBytes);
    QCOMPARE(requests.back().rawQuery, std::string("n=5"));

    devserver::Server quiet(peerOptions());
    quiet.start();
    RawClient quietClient(quiet.port());
    const auto res = postFiller(quietClient, "/v1/upload", bodyBytes, false);
    QVERIFY(res);
    QVERIFY(quiet.requests().empty());
}

// Clients from one address that open many connections and drip their request heads a line at a time held every
// worker, so that other clients' requests timed out. The drippers come from 127.0.0.2, the normal client from
// 127.0.0.1 (both loopback).
void TestPeerLimits::slowClientsDoNotStarveOthers()
{
    auto options = peerOptions();
    options.headTimeoutSeconds = 2;
    devserver::Server server(options);
    server.start();

    constexpr int drippers = 80;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(caCertificatePath()));
    std::vector<std::unique_ptr<QSslSocket>> sockets;
    int encrypted = 0, closed = 0;
    for (int i = 0; i < drippers; ++i) {
        auto socket = std::make_unique<QSslSocket>();
        socket->setSslConfiguration(tls);
        QVERIFY(socket->bind(QHostAddress(QStringLiteral("127.0.0.2"))));
        connect(socket.get(), &QSslSocket::encrypted, this, [&encrypted, s = socket.get()] {
            ++encrypted;
            s->write("GET /media/live/a/index.m3u8 HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        });
        connect(socket.get(), &QAbstractSocket::disconnected, this, [&closed] { ++closed; });
        socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), quint16(server.port()), QStringLiteral("127.0.0.1"));
        sockets.push_back(std::move(socket));
    }
    QTimer drip;
    connect(&drip, &QTimer::timeout, this, [&sockets] {
        for (auto &socket : sockets)
            if (socket->isEncrypted())
                socket->write("X-Slow: 1\r\n");
    });
    drip.start(300);
    // Every worker the old peer had is taken before the normal client comes.
    QTRY_VERIFY_WITH_TIMEOUT(encrypted + closed >= 32, 10000);

    // Normal requests on fresh connections, on a thread of their own while the drip goes on.
    auto normal = std::async(std::launch::async, [port = server.port()] {
        std::vector<qint64> times;
        for (int i = 0; i < 5; ++i) {
            RawClient client(port);
            client.set_connection_timeout(5);
            client.set_read_timeout(5);
            QElapsedTimer clock;
            clock.start();
            const auto res = client.Get("/media/live/a/index.m3u8");
            times.push_back(res && res->status == 200 ? clock.elapsed() : -1);
        }
        return times;
    });
    QTRY_VERIFY_WITH_TIMEOUT(normal.wait_for(std::chrono::seconds(0)) == std::future_status::ready, 40000);
    const auto times = normal.get();
    QString text;
    for (const qint64 ms : times)
        text += QString::number(ms) + QLatin1Char(' ');
    qInfo("normal requests under the drip (ms): %s", qPrintable(text));
    for (const qint64 ms : times)
        QVERIFY2(ms >= 0 && ms < 3000, qPrintable(text));

    // The drippers over the bound went at once, the others at the head deadline.
    QTRY_COMPARE_WITH_TIMEOUT(closed, drippers, 6000);
}

QTEST_GUILESS_MAIN(TestPeerLimits)
#include "tst_peerlimits.moc"
