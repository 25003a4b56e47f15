#include "shell/QuitOnSignal.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtTest>

#include <csignal>

using quenvia::QuitOnSignal;

namespace {

bool hasDefaultAction(int signal)
{
    struct sigaction current = {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

} // namespace

class TstQuitOnSignal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A stop signal ends the event loop the ordinary way (aboutToQuit runs, the process
    // lives on); a second one would get the default action, so a hung app can still be ended.
    void aStopSignalQuitsTheEventLoop_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void aStopSignalQuitsTheEventLoop()
    {
        QFETCH(int, signal);
        const QuitOnSignal quitOnSignal;
        QVERIFY(quitOnSignal.isActive());
        QVERIFY(!hasDefaultAction(signal));

        int quits = 0;
        QCoreApplication *app = QCoreApplication::instance();
        const auto connection = connect(app, &QCoreApplication::aboutToQuit, this, [&quits] { ++quits; });
        QTimer::singleShot(50, [signal] { std::raise(signal); });
        // Ends the loop should the signal not.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, app, [] { QCoreApplication::exit(7); });
        watchdog.start(5000);
        const int status = QCoreApplication::exec();
        disconnect(connection);

        QCOMPARE(status, 0);
        QCOMPARE(quits, 1);
        QVERIFY(hasDefaultAction(signal));
    }

    // Once gone, it leaves the signals as it found them and can be made again.
    void destructionRestoresTheDefaults()
    {
        {
            const QuitOnSignal quitOnSignal;
            QVERIFY(!hasDefaultAction(SIGTERM));
        }
        QVERIFY(hasDefaultAction(SIGTERM));
        QVERIFY(hasDefaultAction(SIGINT));
        const QuitOnSignal again;
        QVERIFY(again.isActive());
    }
};

QTEST_GUILESS_MAIN(TstQuitOnSignal)
#include "tst_quitonsignal.moc"
