#include "CatalogueFixtures.h"
#include "ServerTestCase.h"
#include "TokenBackend.h"
#include "services/AuthService.h"
#include "storage/TokenStore.h"
#include "viewmodels/catalogue/MyViewModel.h"

using namespace quenvia;
using namespace quenvia::test;

namespace {

const std::string personalPath = "/v1/main-sections/personal/itemsets";

} // namespace

class MyViewModelTest : public ServerTestCase
{
    Q_OBJECT
    MyViewModel::Session m_session{true, QStringLiteral("adult")};

    MyCalls probe()
    {
        return {[this] { return m_session; }};
    }

    int personalRequests() const { return int(queriesTo(m_server, personalPath).size()); }

private Q_SLOTS:
    void init()
    {
        ServerTestCase::init();
        m_session = {true, QStringLiteral("adult")};
    }

    void signedInLoadsOnePageOfFifteen()
    {
        m_server.on("GET", personalPath, json(text(itemsetPage(1, 3))));
        MyViewModel vm(probe(), nullptr);
        vm.appear();
        QTRY_COMPARE(vm.status(), ViewModelStatus::Loaded);
        QCOMPARE(queriesTo(m_server, personalPath), QStringList{"includeContent=12&skip=0&take=15"});
        QCOMPARE(vm.rows()->count(), 3);

        // The last row asks for nothing: there is one page.
        vm.loadMoreIfNeeded(vm.rows()->lastRowId().toString(QUuid::WithoutBraces));
        settle(200);
        QCOMPARE(personalRequests(), 1);
    }

    // No rows still shows the tiles: the state is loaded, not stuck in loading.
    void emptyAnswerIsLoadedWithoutRows()
    {
        m_server.on("GET", personalPath, json(text(pageOf(Json::array(), 0))));
        MyViewModel vm(probe(), nullptr);
        vm.appear();
        QTRY_COMPARE(vm.status(), ViewModelStatus::Loaded);
        QCOMPARE(vm.rows()->count(), 0);
    }

    // Signed out, nothing is asked for: no failing request can put an error view over the prompt.
    void signedOutSendsNothing()
    {
        m_session = {false, {}};
        m_server.on("GET", personalPath, json("{}", 500));
        MyViewModel vm(probe(), nullptr);
        vm.appear();
        QCOMPARE(vm.status(), ViewModelStatus::Loaded);
        settle(300);
        QCOMPARE(vm.status(), ViewModelStatus::Loaded);
        QCOMPARE(personalRequests(), 0);
    }

    void failedFirstLoadShowsTheErrorAndRetries()
    {
        m_server.on("GET", personalPath, json("{}", 500));
        MyViewModel vm(probe(), nullptr);
        QTest::ignoreMessage(QtInfoMsg, "Error when load sections");
        vm.appear();
        QTRY_COMPARE_WITH_TIMEOUT(vm.status(), ViewModelStatus::Failed, 5000);

        m_server.clearScripts();
        m_server.on("GET", personalPath, json(text(itemsetPage(1, 2))));
        vm.retry();
        QTRY_COMPARE(vm.status(), ViewModelStatus::Loaded);
        QCOMPARE(vm.rows()->count(), 2);
    }

    // Shown again after it was hidden, the tab refreshes its rows in place: the same rows keep their
    // card models (and the focus on a card), and a failed refresh keeps them.
    void shownAgainRefreshesInPlace()
    {
        m_server.on("GET", personalPath, json(text(itemsetPage(1, 3))));
        MyViewModel vm(probe(), nullptr);
        vm.appear();
        QTRY_COMPARE(vm.status(), ViewModelStatus::Loaded);
        CardListModel *firstRowCards = vm.rows()->cards(0);
        QSignalSpy resets(vm.rows(), &QAbstractItemModel::modelReset);

        QTest::ignoreMessage(QtInfoMsg, "myDidDisappear");
        vm.disappear();
        m_server.clearScripts();
        m_server.on("GET", personalPath, json(text(itemsetPage(1, 4))));
        QTest::ignoreMessage(QtInfoMsg, "myDidAppearAgain");
        vm.appear();
        QTRY_COMPARE(vm.rows()->count(), 4);
        QCOMPARE(vm.rows()->cards(0), firstRowCards);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(personalRequests(), 2);

        m_server.clearScripts();
        m_server.on("GET", personalPath, json("{}", 500));
        QTest::ignoreMessage(QtInfoMsg, "myDidDisappear");
        vm.disappear();
        QTest::ignoreMessage(QtInfoMsg, "myDidAppearAgain");
        QTest::ignoreMessage(QtInfoMsg, "Error when load sections");
        vm.appear();
        QTRY_VERIFY_WITH_TIMEOUT(personalRequests() >= 6, 5000);
        settle(200);
        QCOMPARE(vm.status(), ViewModelStatus::Loaded);
        QCOMPARE(vm.rows()->count(), 4);
    }

    // Another profile's or account's rows go at once; the new session's come when it is stored.
    void sessionChangeReloads()
    {
        m_server.on("GET", personalPath, json(text(itemsetPage(1, 3))));
        MyViewModel vm(probe(), nullptr);
        vm.appear();
        QTRY_COMPARE(vm.status(), ViewModelStatus::Loaded);

        // A refreshed pair of the same profile changes nothing.
        vm.sessionChanged();
        settle(200);
        QCOMPARE(personalRequests(), 1);

        m_server.clearScripts();
        m_server.on("GET", personalPath, delayed(json(text(itemsetPage(5, 2))), 200));
        m_session = {true, QStringLiteral("child")};
        vm.sessionChanged();
        QCOMPARE(vm.rows()->count(), 0);
        QTRY_COMPARE(vm.rows()->count(), 2);
        QCOMPARE(vm.rows()->itemset(0).title, QStringLiteral("Row 5"));

        // Signed out while hidden: the rows go, and the next showing asks for nothing.
        QTest::ignoreMessage(QtInfoMsg, "myDidDisappear");
        vm.disappear();
        m_session = {false, {}};
        vm.sessionChanged();
        QCOMPARE(vm.rows()->count(), 0);
        vm.appear();
        settle(200);
        QCOMPARE(vm.status(), ViewModelStatus::Loaded);
        QCOMPARE(personalRequests(), 2);
    }

    // The session is the stored pair: a tab on show reloads once a sign-in's or another profile's pair is
    // stored, not for a refreshed pair of the same profile, and drops its rows at sign-out.
    void storedPairChangesReloadTheTab()
    {
        const auto pair = [](const QString &subject, int profile, int issued) {
            return makeJwt({{"sub", subject.toStdString()},
                            {"profileId", uuid(profile).toString(QUuid::WithoutBraces).toStdString()},
                            {"iat", issued}});
        };
        AuthService::logout();
        m_server.on("GET", personalPath, json(text(itemsetPage(1, 3))));
        MyViewModel vm;
        vm.appear();
        QCOMPARE(vm.status(), ViewModelStatus::Loaded);

        TokenStore::saveAuthInfo(pair(QStringLiteral("user-1"), 1, 1), QStringLiteral("refresh-1"));
        QTRY_COMPARE(vm.rows()->count(), 3);
        QCOMPARE(personalRequests(), 1);

        TokenStore::saveAuthInfo(pair(QStringLiteral("user-1"), 1, 2), QStringLiteral("refresh-2"));
        settle(200);
        QCOMPARE(personalRequests(), 1);

        TokenStore::saveAuthInfo(pair(QStringLiteral("user-1"), 2, 3), QStringLiteral("refresh-3"));
        QTRY_COMPARE(personalRequests(), 2);

        AuthService::logout();
        QTRY_COMPARE(vm.rows()->count(), 0);
        settle(200);
        QCOMPARE(personalRequests(), 2);
        QCOMPARE(vm.status(), ViewModelStatus::Loaded);
    }
};

QTEST_GUILESS_MAIN(MyViewModelTest)
#include "tst_myviewmodel.moc"
