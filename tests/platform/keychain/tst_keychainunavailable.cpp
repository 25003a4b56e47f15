#include <QElapsedTimer>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>

#include "platform/keychain/SecretServiceKeychain.h"

using namespace quenvia;
using namespace std::chrono_literals;

namespace {

const QString service = QStringLiteral("test.quenvia.keychain");
const QByteArray secret = "s3cret-token-value";

QStringList messages;
void collectMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    messages.append(message);
}

} // namespace

// Runs outside any keyring session: the bus address is set here.
class TstKeychainUnavailable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Without a display nothing could ever prompt, even by mistake.
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
    }

    void noBusAddressNeverStartsABus()
    {
        // Under X11 GLib would autolaunch a private bus that outlives the app.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toUtf8());
        qputenv("DISPLAY", ":99");
        SecretServiceKeychain keychain(5000ms);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no session bus address")));
        keychain.save(service, QStringLiteral("auth"), secret);
        qunsetenv("DISPLAY");
        QVERIFY(!keychain.isPersistent());
        QCOMPARE(keychain.read(service, QStringLiteral("auth")), std::optional<QByteArray>(secret));
    }

    void missingBusFailsFastAndKeepsValuesInMemory()
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_dir.filePath(QStringLiteral("nobus")).toUtf8());
        SecretServiceKeychain keychain(5000ms);
        messages.clear();
        const auto previous = qInstallMessageHandler(collectMessage);
        QElapsedTimer timer;
        timer.start();
        keychain.save(service, QStringLiteral("auth"), secret);
        const qint64 firstCall = timer.elapsed();
        QCOMPARE(keychain.read(service, QStringLiteral("auth")), std::optional<QByteArray>(secret));
        keychain.save(service, QStringLiteral("auth"), "replaced");
        QCOMPARE(keychain.read(service, QStringLiteral("auth")), std::optional<QByteArray>("replaced"));
        keychain.remove(service, QStringLiteral("auth"));
        QCOMPARE(keychain.read(service, QStringLiteral("auth")), std::nullopt);

        // No keyring anywhere could hold the item: removing it is complete.
        keychain.save(service, QStringLiteral("auth"), secret);
        QVERIFY(keychain.removeForGood(service, QStringLiteral("auth")));
        QCOMPARE(keychain.read(service, QStringLiteral("auth")), std::nullopt);
        qInstallMessageHandler(previous);

        QVERIFY2(firstCall < 1500, "no bus must fail at once, not after the time-out");
        QVERIFY(!keychain.isPersistent());
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().contains(QStringLiteral("kept in memory")));
        QVERIFY(!messages.first().contains(QString::fromLatin1(secret)));
    }

    // Must run last: the stuck connection attempt stays for the rest of the process.
    void serviceThatNeverAnswersIsGivenUpAfterTheTimeOut()
    {
        // Accepts connections (the kernel queues them) and never says a word.
        QLocalServer silent;
        QVERIFY(silent.listen(m_dir.filePath(QStringLiteral("silent"))));
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + silent.fullServerName().toUtf8());

        SecretServiceKeychain keychain(300ms);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no answer within 300 ms")));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(keychain.read(service, QStringLiteral("deviceId")), std::nullopt);
        const qint64 firstCall = timer.elapsed();
        QVERIFY2(firstCall >= 250 && firstCall < 1500, qPrintable(QString::number(firstCall)));

        timer.restart();
        keychain.save(service, QStringLiteral("deviceId"), "id");
        QCOMPARE(keychain.read(service, QStringLiteral("deviceId")), std::optional<QByteArray>("id"));
        QVERIFY2(timer.elapsed() < 100, "once given up, the service is not waited for again");
        QVERIFY(!keychain.isPersistent());

        // A service that may hold the item but does not answer: not gone for good.
        QVERIFY(!keychain.removeForGood(service, QStringLiteral("deviceId")));
        QCOMPARE(keychain.read(service, QStringLiteral("deviceId")), std::optional<QByteArray>("id"));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TstKeychainUnavailable)
#include "tst_keychainunavailable.moc"
