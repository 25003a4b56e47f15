#include <QElapsedTimer>
#include <QTest>

#include "platform/keychain/SecretServiceKeychain.h"

#include "KeyringLock.h"

using namespace quenvia;
using quenvia::test::lockDefaultCollection;

namespace {

const QString service = QStringLiteral("test.quenvia.keychain");

} // namespace

class TstKeychainLocked : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lockedCollectionIsNeverUnlockedAndValuesStayInMemory()
    {
        SecretServiceKeychain before;
        before.save(service, QStringLiteral("auth"), "pair");
        QVERIFY(before.isPersistent());

        QVERIFY(lockDefaultCollection());

        // A store that knew the value keeps serving it from memory.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("locked.*in memory")));
        QCOMPARE(before.read(service, QStringLiteral("auth")), std::optional<QByteArray>("pair"));
        QVERIFY(!before.isPersistent());

        // A fresh store finds the collection locked, says so once, and keeps to memory.
        SecretServiceKeychain fresh(std::chrono::milliseconds(5000));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("locked.*in memory")));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(fresh.read(service, QStringLiteral("auth")), std::nullopt);
        QVERIFY2(timer.elapsed() < 2000, "a locked collection must not wait for a time-out");
        QVERIFY(!fresh.isPersistent());

        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        fresh.save(service, QStringLiteral("auth"), "new pair");
        QCOMPARE(fresh.read(service, QStringLiteral("auth")), std::optional<QByteArray>("new pair"));
        fresh.remove(service, QStringLiteral("auth"));
        QCOMPARE(fresh.read(service, QStringLiteral("auth")), std::nullopt);

        // The item in the locked collection cannot be removed: that is said, and
        // the copy this run knows is kept rather than half removed.
        QVERIFY(!before.removeForGood(service, QStringLiteral("auth")));
        QCOMPARE(before.read(service, QStringLiteral("auth")), std::optional<QByteArray>("pair"));
        QVERIFY(!fresh.removeForGood(service, QStringLiteral("auth")));
    }
};

QTEST_GUILESS_MAIN(TstKeychainLocked)
#include "tst_keychainlocked.moc"
