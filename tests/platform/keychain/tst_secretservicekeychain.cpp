/*
 * Checks SecretServiceKeychain against a running keyring: what one object saves, another must read
 * back byte for byte under the same service and account, and a removal must reach the service as
 * well. The recurring pattern is to write through one object and read through a newly built one,
 * so a value held only inside the writer cannot satisfy the check. Nothing clears the keyring
 * between test functions, so a function has to save an item before it relies on its value, and
 * "never saved" must stay unused elsewhere.
 */
#include <QTest>

#include "platform/keychain/SecretServiceKeychain.h"

#include <thread>
#include <vector>

using namespace quenvia;

namespace {
const QString service = QStringLiteral("test.quenvia.keychain");
}

// Runs inside a private D-Bus session with an unlocked gnome-keyring.
class TstSecretServiceKeychain : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A fallback to memory would make every other check here meaningless.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("unavailable")));
    }

    void saveCreatesAndReplacesInTheService()
    {
        const QString account = QStringLiteral("auth");
        SecretServiceKeychain keychain;
        keychain.save(service, account, "first");
        QCOMPARE(keychain.read(service, account), std::optional<QByteArray>("first"));
        keychain.save(service, account, "second");
        QCOMPARE(keychain.read(service, account), std::optional<QByteArray>("second"));
        // The reads above would also succeed from the fallback in memory; this is what tells the
        // two cases apart.
        QVERIFY(keychain.isPersistent());

        // A second store has no memory of its own: the value comes from the service.
        SecretServiceKeychain other;
        QCOMPARE(other.read(service, account), std::optional<QByteArray>("second"));
    }

    void bytesRoundTripExactly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A stored empty value has to come back as an optional holding zero bytes, not as nullopt.
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("json string") << QByteArray(R"("6F9619FF-8B86-D011-B42D-00C04FC964FF")");
        // The explicit length 7 keeps what follows the NUL: a, NUL, b, FF, FE, 80, z. The high
        // bytes are not valid UTF-8, so storing the value as text would change it.
        QTest::newRow("nul and high bytes") << QByteArray("a\0b\xff\xfe\x80z", 7);
        QTest::newRow("cyrillic") << QStringLiteral("Привет").toUtf8();
        QTest::newRow("large") << QByteArray(64 * 1024, 'x');
    }
    void bytesRoundTripExactly()
    {
        QFETCH(QByteArray, bytes);
        const QString account = QStringLiteral("bytes");
        {
            // The writer is destroyed at the end of this block, before the reader exists.
            SecretServiceKeychain keychain;
            keychain.save(service, account, bytes);
        }
        SecretServiceKeychain keychain;
        const auto read = keychain.read(service, account);
        QVERIFY(read);
        QCOMPARE(*read, bytes);
    }

    void itemsAreKeyedByServiceAndAccount()
    {
        SecretServiceKeychain keychain;
        keychain.save(service, QStringLiteral("deviceId"), "id");
        keychain.save(service, QStringLiteral("auth"), "pair");
        // Shares its account with the first item and its service with neither: a lookup by account
        // alone would mix up "id" and "other id".
        keychain.save(QStringLiteral("test.quenvia.other"), QStringLiteral("deviceId"), "other id");
        SecretServiceKeychain fresh;
        QCOMPARE(fresh.read(service, QStringLiteral("deviceId")), std::optional<QByteArray>("id"));
        QCOMPARE(fresh.read(service, QStringLiteral("auth")), std::optional<QByteArray>("pair"));
        QCOMPARE(fresh.read(QStringLiteral("test.quenvia.other"), QStringLiteral("deviceId")),
                 std::optional<QByteArray>("other id"));
    }

    void missingAndRemovedItemsReadAsNothing()
    {
        SecretServiceKeychain keychain;
        QCOMPARE(keychain.read(service, QStringLiteral("never saved")), std::nullopt);
        keychain.remove(service, QStringLiteral("never saved"));

        keychain.save(service, QStringLiteral("gone"), "value");
        keychain.remove(service, QStringLiteral("gone"));
        QCOMPARE(keychain.read(service, QStringLiteral("gone")), std::nullopt);
        SecretServiceKeychain fresh;
        QCOMPARE(fresh.read(service, QStringLiteral("gone")), std::nullopt);
        // A missing item is an answer from the service, not an outage, so the store must still
        // count as persistent.
        QVERIFY(keychain.isPersistent());
    }

    void removeForGoodDeletesFromTheService()
    {
        SecretServiceKeychain keychain;
        keychain.save(service, QStringLiteral("for good"), "value");
        QVERIFY(keychain.removeForGood(service, QStringLiteral("for good")));
        QCOMPARE(keychain.read(service, QStringLiteral("for good")), std::nullopt);
        SecretServiceKeychain fresh;
        QCOMPARE(fresh.read(service, QStringLiteral("for good")), std::nullopt);
        // Nothing to remove is no failure either.
        QVERIFY(fresh.removeForGood(service, QStringLiteral("for good")));
        QVERIFY(keychain.isPersistent());
    }

    void callsFromSeveralThreadsAllLand()
    {
        SecretServiceKeychain keychain;
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&keychain, t] {
                // Each thread writes 0 to 9 in order to an account of its own, so the last value
                // is "9" however the threads interleave.
                const QString account = QStringLiteral("thread-%1").arg(t);
                for (int i = 0; i < 10; ++i)
                    keychain.save(service, account, QByteArray::number(i));
            });
        }
        // All threads hold a reference to `keychain`, and the reads below expect finished writes:
        // both need the join first.
        for (auto &thread : threads)
            thread.join();
        SecretServiceKeychain fresh;
        for (int t = 0; t < 4; ++t)
            QCOMPARE(fresh.read(service, QStringLiteral("thread-%1").arg(t)), std::optional<QByteArray>("9"));
    }
};

QTEST_GUILESS_MAIN(TstSecretServiceKeychain)
#include "tst_secretservicekeychain.moc"
