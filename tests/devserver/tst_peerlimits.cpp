#include "ScriptedServer.h"
#include "TestPaths.h"

#include <core/Server.h>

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

QTEST_GUILESS_MAIN(TestPeerLimits)
#include "tst_peerlimits.moc"
