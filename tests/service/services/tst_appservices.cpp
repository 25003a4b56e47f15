// The composition root's value: a run of the app goes out on its session and keeps its
// token pair in its keychain; the next run starts with nothing of the run before in memory.
#include <QTest>

#include "ServiceTestSupport.h"
#include "api/MainSectionApiClient.h"
#include "services/AppServices.h"
#include "services/ChannelCache.h"
#include "services/LoginCodes.h"
#include "storage/KeychainHelper.h"
#include "storage/TokenStore.h"

#include "platform/keychain/MemoryKeychain.h"

#include <QStandardPaths>

using namespace quenvia;
using namespace quenvia::test;

namespace {

// The stored JSON form of a pair. The token is pasted in unescaped, so it must not contain quotes
// or backslashes.
QByteArray pairItem(const char *token)
{
    return QByteArrayLiteral(R"({"authToken":")") + token + QByteArrayLiteral(R"(","refreshToken":"r"})");
}

// A run whose requests carry the bearer `token`.
AppServices runWithBearer(const QString &token, std::shared_ptr<KeychainStore> keychain = {})
{
    AppServices given;
    given.keychain = std::move(keychain);
    // The lambda holds its own copy of the token, so the session can ask for it long after this
    // function has returned.
    given.session = std::make_shared<HttpSession>(
        std::make_shared<BearerTokenAdapter>([token] { return std::optional<QString>(token); }));
    return given;
}

} // namespace

class TstAppServices : public QObject
{
    Q_OBJECT
    ScriptedServer m_server;

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before any test touches storage, so that standard paths point to test locations
        // and not to the user's own files.
        QStandardPaths::setTestModeEnabled(true);
        m_server.on("GET", "/v1/main-sections/", json("[]"));
    }

    void theRestClientsGoOutOnTheSessionOfTheRun()
    {
        // The client is created after useServices() and is given no session, so the header on the
        // recorded request shows which run it picked up.
        useServices(m_server, runWithBearer(QStringLiteral("first-run")));
        QVERIFY(outcomeOf(MainSectionApiClient().getSections()).value);
        useServices(m_server, runWithBearer(QStringLiteral("second-run")));
        QVERIFY(outcomeOf(MainSectionApiClient().getSections()).value);
        const auto requests = m_server.requests();
        // Checked before the indexing below, which needs both requests to be there.
        QCOMPARE(requests.size(), size_t(2));
        QCOMPARE(requests[0].header("Authorization"), std::string("Bearer first-run"));
        QCOMPARE(requests[1].header("Authorization"), std::string("Bearer second-run"));
    }

    void aNewRunReadsItsKeychainAnew()
    {
        // The test keeps its own pointer so that it can change the item behind the run's back.
        auto keychain = std::make_shared<MemoryKeychain>();
        const QString service = KeychainHelper::keychainService();
        const QString account = KeychainHelper::authAccount();
        keychain->save(service, account, pairItem("before"));
        useServices(m_server, runWithBearer(QStringLiteral("t"), keychain));
        QCOMPARE(TokenStore::getAuthInfo()->authToken, QStringLiteral("before"));

        // Another program changed the item: this run keeps what it read, the next one reads it.
        keychain->save(service, account, pairItem("after"));
        QCOMPARE(TokenStore::getAuthInfo()->authToken, QStringLiteral("before"));
        // Drops what is in memory but leaves the same keychain in use; otherwise "after" could not
        // be read.
        newRun();
        QCOMPARE(TokenStore::getAuthInfo()->authToken, QStringLiteral("after"));
        // The keychain in use outlives the test function, so it is taken out before the next one.
        TokenStore::useKeychain(nullptr);
    }

    void aNewRunHasNoChannelsOrCodesOfTheRunBefore()
    {
        // Held by value, so the first run's codes and channels are still alive when the second run
        // is inspected.
        const AppServices first = newRun();
        first.loginCodes->record(QStringLiteral("+79000000000"), {QDateTime::currentDateTimeUtc()});
        {
            // The inner block gives the mutex back before the next run starts.
            QMutexLocker lock(&first.channels->mutex);
            first.channels->channels.insert(QStringLiteral("key"), {});
        }
        const AppServices &second = newRun();
        QVERIFY(!second.loginCodes->last(QStringLiteral("+79000000000")));
        QVERIFY(second.channels->channels.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstAppServices)
#include "tst_appservices.moc"
