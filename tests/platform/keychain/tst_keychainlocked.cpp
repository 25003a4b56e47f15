#include <QElapsedTimer>
#include <QTest>

#include "platform/keychain/SecretServiceKeychain.h"

#include <libsecret/secret.h>

using namespace quenvia;

namespace {

const QString service = QStringLiteral("test.quenvia.keychain");

// Locks the default collection the way a screen lock would. Unlocking it again
// would need the password prompt, so this test area ends with it locked.
bool lockDefaultCollection()
{
    GError *error = nullptr;
    SecretService *secretService = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (!secretService) {
        qWarning("no Secret Service: %s", error->message);
        g_error_free(error);
        return false;
    }
    SecretCollection *collection =
        secret_collection_for_alias_sync(secretService, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    bool locked = false;
    if (collection) {
        GList objects{collection, nullptr, nullptr};
        locked = secret_service_lock_sync(secretService, &objects, nullptr, nullptr, &error) != -1;
        g_object_unref(collection);
    }
    if (error) {
        qWarning("locking failed: %s", error->message);
        g_error_free(error);
    }
    g_object_unref(secretService);
    return locked;
}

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
