#include "ScriptedServer.h"

#include <core/Server.h>

#include <QtTest>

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

QTEST_GUILESS_MAIN(TestPeerLimits)
#include "tst_peerlimits.moc"
