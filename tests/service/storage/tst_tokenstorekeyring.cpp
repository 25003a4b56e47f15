#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "FakeAppCalls.h"

#include "platform/keychain/MemoryKeychain.h"
#include "platform/keychain/SecretServiceKeychain.h"
#include "storage/IdentityChanges.h"
#include "storage/KeychainHelper.h"
#include "storage/TokenStore.h"
#include "viewmodels/shell/AppViewModel.h"
#include "viewmodels/shell/ContentController.h"

#include "KeyringLock.h"
#include "TestKeychains.h"

using namespace quenvia;
using quenvia::test::lockDefaultCollection;
using quenvia::test::RefusingKeychain;

namespace {

const QString service = KeychainHelper::keychainService();
const QString deviceIdAccount = KeychainHelper::deviceIdAccount();

std::unique_ptr<AppViewModel> signedOutRoot()
{
    auto loader = std::make_shared<test::FakeAppCalls>();
    loader->delay = {};
    auto root = std::make_unique<AppViewModel>(test::appCalls(loader));
    root->loadData();
    return root;
}

} // namespace

// The session and the device id when the keychain cannot keep them: in memory only, or locked.
class TstTokenStoreKeyring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // No copy of an earlier test's device id.
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/deviceId"));
    }

    // The device id survives a run whose keychain kept nothing; the keychain's id wins when both exist.
    void deviceIdOutlivesAKeychainThatKeepsNothing()
    {
        TokenStore::useKeychain(std::make_shared<MemoryKeychain>());
        const auto first = TokenStore::getDeviceId();
        QVERIFY(first);

        TokenStore::useKeychain(std::make_shared<MemoryKeychain>());
        QCOMPARE(TokenStore::getDeviceId(), first);

        const auto store = std::make_shared<MemoryKeychain>();
        const QString kept = QStringLiteral("9A2E3C1D-5B7F-4E60-8D21-3F4A5B6C7D8E");
        store->save(service, deviceIdAccount, '"' + kept.toUtf8() + '"');
        TokenStore::useKeychain(store);
        QCOMPARE(TokenStore::getDeviceId(), std::optional(kept));
        TokenStore::useKeychain(std::make_shared<MemoryKeychain>());
        QCOMPARE(TokenStore::getDeviceId(), std::optional(kept));
    }

    // A sign-in that lives in this run's memory only is signed out whatever the keychain says;
    // a pair the keychain keeps stays until the keychain confirms its removal.
    void memoryOnlySessionIsNeverRefusedItsSignOut()
    {
        // As a locked Secret Service once the app fell back to memory.
        const auto store = std::make_shared<RefusingKeychain>();
        store->lasting = false;
        TokenStore::useKeychain(store);
        TokenStore::saveAuthInfo(QStringLiteral("a.b.c"), QStringLiteral("r"));
        QVERIFY(TokenStore::removeAuthInfoForGood());
        QVERIFY(!TokenStore::getAuthInfo());

        store->lasting = true;
        TokenStore::useKeychain(store);
        TokenStore::saveAuthInfo(QStringLiteral("a.b.c"), QStringLiteral("r"));
        QVERIFY(!TokenStore::removeAuthInfoForGood());
        QCOMPARE(TokenStore::getAuthInfo(), (AuthInfo{QStringLiteral("a.b.c"), QStringLiteral("r")}));
    }

    // With the keyring locked: the same device id as before the lock, the session in memory and
    // its sign-out allowed, and the viewer told once per run that the sign-in will not be kept.
    void lockedKeyringKeepsTheDeviceAndSaysSoOnce()
    {
        const auto before = std::make_shared<SecretServiceKeychain>();
        TokenStore::useKeychain(before);
        const auto id = TokenStore::getDeviceId();
        QVERIFY(id);
        QVERIFY(TokenStore::keepsSession());
        QVERIFY(lockDefaultCollection());

        // The next run (the earlier runs' notices delivered first).
        QCoreApplication::processEvents();
        QSignalSpy notKept(&IdentityChanges::instance(), &IdentityChanges::sessionNotKept);
        TokenStore::useKeychain(std::make_shared<SecretServiceKeychain>());
        QCOMPARE(TokenStore::getDeviceId(), id);
        QVERIFY(!TokenStore::getAuthInfo());
        QVERIFY(!TokenStore::keepsSession());
        QTRY_COMPARE(notKept.count(), 1);

        TokenStore::saveAuthInfo(QStringLiteral("a.b.c"), QStringLiteral("r"));
        QVERIFY(TokenStore::getAuthInfo());
        QVERIFY(TokenStore::removeAuthInfoForGood());
        QVERIFY(!TokenStore::getAuthInfo());
        QTest::qWait(50);
        QCOMPARE(notKept.count(), 1);

        // On screen: the content root says it once.
        auto root = signedOutRoot();
        {
            ContentController content;
            content.setAppViewModel(root.get());
            QVERIFY(content.showAlert());
            QCOMPARE(root->alertTitle(), ContentController::sessionNotKeptTitle());
            QCOMPARE(root->alertMessage(), std::optional(ContentController::sessionNotKeptMessage()));
        }
        ContentController again;
        again.setAppViewModel(root.get());
        QVERIFY(!again.showAlert());
    }
};

QTEST_GUILESS_MAIN(TstTokenStoreKeyring)
#include "tst_tokenstorekeyring.moc"
