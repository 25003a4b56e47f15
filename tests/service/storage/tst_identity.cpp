#include <QSignalSpy>
#include <QTest>

#include "AuthTestSupport.h"
#include "CatalogueFixtures.h"
#include "DetailFixtures.h"

#include "api/AccessTokenAdapter.h"
#include "services/AuthService.h"
#include "services/FavoritesService.h"
#include "storage/IdentityChanges.h"
#include "storage/KeychainHelper.h"
#include "storage/TokenStore.h"
#include "viewmodels/catalogue/AssetCollectionViewModel.h"
#include "viewmodels/catalogue/SectionViewModel.h"
#include "viewmodels/details/SerialDetailViewModel.h"
#include "viewmodels/shell/AppViewModel.h"
#include "services/AppServices.h"
#include "viewmodels/shell/AppCalls.h"

#include <QCoroTask>

using namespace quenvia;
using namespace quenvia::test;

namespace {

using Reason = IdentityChange::Reason;

const QString adultAccount = QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF");
const QString otherAccount = QStringLiteral("0E984725-C51C-4BF4-9960-E1C80E27ABA0");
const QUuid adult = QUuid::fromString(QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427"));
const QUuid child = QUuid::fromString(QStringLiteral("7C9E6679-7425-40DE-944B-E07FC1F90AE7"));
const QUuid film = uuid(1);
const QUuid series = uuid(2);
const std::string homeItemsets = "/v1/main-sections/main/itemsets";
const std::string changeProfilePath = "/v1/account/devices/change-profile";

void signIn(Peer &peer, const QString &account, const std::optional<QUuid> &profile = adult)
{
    const auto pair = peer.backend.issueSignedIn(account, profile);
    TokenStore::saveAuthInfo(pair.accessToken, pair.refreshToken);
}

// The service refuses the stored session: its refresh is answered 401 and the app goes on anonymously.
void rejectStoredSession(Peer &peer)
{
    peer.server.on("POST", "/v1/auth/refresh-token", json(R"({"message":"expired"})", 401));
    QVERIFY(!QCoro::waitFor(AuthService::refreshToken()));
    QVERIFY(!TokenStore::isAuthorized());
}

bool favourite(QUuid id)
{
    return QCoro::waitFor(FavoritesService().isFavorite(id));
}

Json profileRecord(const QUuid &id, const char *name, bool isChild, const char *pin = nullptr)
{
    Json record{{"id", idText(id)}, {"name", name}, {"isChild", isChild}};
    if (isChild)
        record["parentLockMpaaRating"] = "PG";
    if (pin)
        record["pinCode"] = pin;
    return record;
}

} // namespace

// Who is watching is one fact: the token store announces every change of it, and the caches, tabs,
// pages and the start-up picker follow it. All over the scripted server with the token back end.
class TstIdentity : public QObject
{
    Q_OBJECT
    std::unique_ptr<Peer> m_peer;
    Peer &peer() { return *m_peer; }

    int requestsTo(const std::string &method, const std::string &path) const
    {
        return m_peer->server.count(method, path);
    }

    void scriptHome()
    {
        peer().server.on("GET", homeItemsets, json(text(itemsetPage(1, 3))));
    }

    // The start-up load's answers: no sections, the account's adult and child profiles.
    void scriptProfiles()
    {
        peer().server.on("GET", "/v1/main-sections/", json("[]"));
        peer().server.on("GET", "/v1/account/profiles",
                         json(text(Json::array({profileRecord(adult, "Папа", false),
                                                profileRecord(child, "Маша", true, "1234")}))));
    }

private Q_SLOTS:
    void init()
    {
        startFresh();
        m_peer = std::make_unique<Peer>();
        TokenStore::dropIdentityCaches();
    }
    void cleanup()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!AccessTokenAdapter::shared()->isRefreshing(), 10000);
        m_peer.reset();
    }

    // One announcement per change of who is watching, with its reason; a renewal of the same
    // identity's pair is none.
    void changesOfIdentityAreAnnouncedOnce()
    {
        QSignalSpy spy(&IdentityChanges::instance(), &IdentityChanges::identityChanged);
        const quint64 start = TokenStore::identityGeneration();
        const auto reasons = [&] {
            QList<Reason> out;
            for (const auto &call : spy)
                out << call.at(0).value<IdentityChange>().reason;
            return out;
        };

        signIn(peer(), adultAccount, adult);
        QTRY_COMPARE(spy.count(), 1);
        QVERIFY(QCoro::waitFor(AuthService::refreshToken()));
        signIn(peer(), adultAccount, child);
        QTRY_COMPARE(spy.count(), 2);
        signIn(peer(), otherAccount, adult);
        QTRY_COMPARE(spy.count(), 3);
        rejectStoredSession(peer());
        QTRY_COMPARE(spy.count(), 4);
        signIn(peer(), adultAccount, adult);
        AuthService::logout();
        QTRY_COMPARE(spy.count(), 6);
        QTest::qWait(50);
        QCOMPARE(reasons(), (QList{Reason::signIn, Reason::profileSwitch, Reason::signIn, Reason::rejected,
                                   Reason::signIn, Reason::signOut}));
        QCOMPARE(TokenStore::identityGeneration(), start + 6);
        const auto last = spy.last().at(0).value<IdentityChange>();
        QVERIFY(last.current.isAnonymous());
        QCOMPARE(last.previous.accountId, adultAccount);
    }

    // The star reads the favourites of who is watching now, never a list cached for someone else.
    void favouritesAreAskedForAgainForANewIdentity()
    {
        const std::string list = text(page(Json::array({favoriteEntry(film)})));
        const std::string none = text(page(Json::array()));

        // Signed out the list is empty; once signed in it holds the film.
        peer().server.on("GET", favoritesPath, json(none));
        QVERIFY(!favourite(film));
        peer().server.on("GET", favoritesPath, json(list));
        signIn(peer(), adultAccount);
        QVERIFY(favourite(film));
        QCOMPARE(requestsTo("GET", favoritesPath), 2);

        // The session is refused, someone else signs in: the first account's list is not theirs.
        rejectStoredSession(peer());
        peer().server.on("GET", favoritesPath, json(none));
        signIn(peer(), otherAccount);
        QVERIFY(!favourite(film));
        QCOMPARE(requestsTo("GET", favoritesPath), 3);
        // Within one identity the list is kept.
        QVERIFY(!favourite(film));
        QCOMPARE(requestsTo("GET", favoritesPath), 3);
    }

    // A list cached in an earlier run for someone else is not served in this one.
    void favouritesOfAnEarlierRunForSomeoneElseAreDropped()
    {
        peer().server.on("GET", favoritesPath, json(text(page(Json::array({favoriteEntry(film)})))));
        signIn(peer(), adultAccount);
        QVERIFY(favourite(film));

        // The next run starts without the pair (a keyring that lost it): nobody is signed in.
        KeychainHelper::standard().remove(KeychainHelper::keychainService(), KeychainHelper::authAccount());
        newRun();
        KeyValueCache::dropMemoryTier();
        peer().server.on("GET", favoritesPath, json(text(page(Json::array()))));
        QVERIFY(!favourite(film));
        QCOMPARE(requestsTo("GET", favoritesPath), 2);
    }

    // A tab loaded for one identity drops its rows when another one signs in; hidden, it sends
    // nothing until it is shown again, then loads for the new identity.
    void hiddenTabReloadsForTheNewIdentityWhenShown()
    {
        scriptHome();
        HomeViewModel home;
        home.appear();
        QTRY_COMPARE(home.status(), ViewModelStatus::Loaded);
        home.disappear();
        QCOMPARE(peer().bearers(homeItemsets).size(), 1);

        signIn(peer(), adultAccount);
        QTRY_COMPARE(home.status(), ViewModelStatus::Idle);
        QCOMPARE(home.rows()->count(), 0);
        settle(200);
        QCOMPARE(requestsTo("GET", homeItemsets), 1);

        home.appear();
        QTRY_COMPARE(home.status(), ViewModelStatus::Loaded);
        const QStringList bearers = peer().bearers(homeItemsets);
        QCOMPARE(bearers.size(), 2);
        QCOMPARE(bearers.last(), TokenStore::getAuthInfo()->authToken);
    }

    // A tab on show when the stored session is refused loads again at once, as nobody.
    void tabOnShowReloadsWhenTheSessionIsRefused()
    {
        scriptHome();
        signIn(peer(), adultAccount);
        HomeViewModel home;
        home.appear();
        QTRY_COMPARE(home.status(), ViewModelStatus::Loaded);
        rejectStoredSession(peer());
        QTRY_COMPARE(requestsTo("GET", homeItemsets), 2);
        QTRY_COMPARE(home.status(), ViewModelStatus::Loaded);
        QCOMPARE(home.rows()->count(), 3);
    }

    // The series page beneath the screen the viewer signed in from loads again when it is back on
    // top: star and play action are the signed-in viewer's.
    void pageBeneathReloadsForTheNewIdentity()
    {
        peer().server.on("GET", assetPath(series), json(text(serialRecord(series, {{uuid(11)}}))));
        peer().server.on("GET", favoritesPath, json(text(page(Json::array()))));
        peer().server.on("GET", assetPath(series) + "/related", json(text(page(Json::array()))));
        SerialDetailViewModel seriesPage(series);
        seriesPage.appear(QDateTime());
        QTRY_COMPARE(seriesPage.status(), ViewModelStatus::Loaded);
        QVERIFY(!seriesPage.isFavorites());
        const int loads = requestsTo("GET", assetPath(series));

        // Signed in on a screen above it; the favourites now hold the series.
        peer().server.on("GET", favoritesPath, json(text(page(Json::array({favoriteEntry(series)})))));
        signIn(peer(), adultAccount);
        seriesPage.appear(QDateTime());
        QTRY_COMPARE(requestsTo("GET", assetPath(series)), loads + 1);
        QTRY_VERIFY(seriesPage.isFavorites());
        QCOMPARE(seriesPage.status(), ViewModelStatus::Loaded);
        // Back again with nobody new: nothing is asked for.
        seriesPage.appear(QDateTime());
        settle(200);
        QCOMPARE(requestsTo("GET", assetPath(series)), loads + 1);
    }

    // The grid of a personal row («Смотреть все» of the continue row) loaded for one viewer starts
    // over for the next one when it appears again; hidden it sends nothing, and with nobody new an
    // appearance asks for nothing.
    void gridStartsOverForTheNewIdentity()
    {
        const std::string content = "/v1/assets/collections/continue-watch/content";
        const auto serve = [&](Json items) {
            const qint64 total = qint64(items.size());
            peer().server.on("GET", content, json(text(pageOf(std::move(items), total))));
        };
        serve(Json::array({assetItem(1), assetItem(2)}));
        signIn(peer(), adultAccount);
        AssetCollectionViewModel grid;
        grid.setUri(QStringLiteral("continue-watch"));
        QSignalSpy changed(&grid, &AssetCollectionViewModel::identityChanged);
        grid.loadAssets();
        QTRY_COMPARE(grid.status(), ViewModelStatus::Loaded);
        QCOMPARE(grid.assets()->count(), 2);
        grid.appear();
        settle(200);
        QCOMPARE(requestsTo("GET", content), 1);

        // The session is refused: the adult's cards go once the grid is back on show.
        serve(Json::array());
        rejectStoredSession(peer());
        QTRY_COMPARE(changed.count(), 1);
        settle(200);
        QCOMPARE(requestsTo("GET", content), 1);
        grid.appear();
        QTRY_COMPARE(requestsTo("GET", content), 2);
        QTRY_COMPARE(grid.status(), ViewModelStatus::Loaded);
        QCOMPARE(grid.assets()->count(), 0);

        // Another account signs in: its own list, asked for with its token.
        serve(Json::array({assetItem(3)}));
        signIn(peer(), otherAccount);
        QTRY_COMPARE(changed.count(), 2);
        grid.appear();
        QTRY_COMPARE(requestsTo("GET", content), 3);
        QTRY_COMPARE(grid.assets()->count(), 1);
        QCOMPARE(QUuid::fromString(grid.assets()->get(0).value("assetId").toString()), uuid(3));
        QCOMPARE(peer().bearers(content).last(), TokenStore::getAuthInfo()->authToken);
    }

    // The picker offers no profiles of an account whose session the service refused: it follows
    // who is watching, nobody, straight to the content root (as a start signed out does).
    void pickerLeavesARefusedAccount_data()
    {
        QTest::addColumn<bool>("atTheSwitch");
        QTest::newRow("refused when a profile is chosen") << true;
        QTest::newRow("refused while the picker shows") << false;
    }
    void pickerLeavesARefusedAccount()
    {
        QFETCH(bool, atTheSwitch);
        signIn(peer(), adultAccount, adult);
        scriptProfiles();
        AppViewModel root(AppCalls::from(AppServices::current()));
        root.loadData();
        QTRY_COMPARE(root.state(), ViewModelStatus::Loaded);
        QCOMPARE(root.screenState(), AppViewModel::ScreenState::Profiles);

        if (atTheSwitch) {
            peer().server.on("POST", changeProfilePath, json(R"({"message":"expired"})", 401));
            peer().server.on("POST", "/v1/auth/refresh-token", json(R"({"message":"expired"})", 401));
            root.selectProfile(1);
        } else {
            rejectStoredSession(peer());
        }
        QTRY_COMPARE_WITH_TIMEOUT(root.screenState(), AppViewModel::ScreenState::Content, 30000);
        QTRY_VERIFY(!root.isSwitching());
        QCOMPARE(root.state(), ViewModelStatus::Loaded);
        QVERIFY(root.profiles().isEmpty());
        QVERIFY(!root.hasSelectedProfile());
        QCOMPARE(root.switchMessage(), QString());
        QVERIFY(!TokenStore::isAuthorized());
        QCOMPARE(requestsTo("GET", "/v1/account/profiles"), 1);
    }

    // The start-up picker's choice waits for the switch: an unreachable server keeps the picker
    // with the error (the child's interface never shows over the adult's token); a confirmed
    // switch opens it, and the next start keeps the child's lock.
    void pickerOpensAProfileOnlyOnceTheSwitchIsConfirmed()
    {
        signIn(peer(), adultAccount, adult);
        scriptProfiles();
        AppViewModel root(AppCalls::from(AppServices::current()));
        root.loadData();
        QTRY_COMPARE(root.state(), ViewModelStatus::Loaded);
        QCOMPARE(root.screenState(), AppViewModel::ScreenState::Profiles);
        QVERIFY(!root.pinCodeNeeded(1));

        // The server cannot be reached for the switch.
        peer().server.on("POST", changeProfilePath, json(R"({"message":"unavailable"})", 503));
        root.selectProfile(1);
        QVERIFY(root.isSwitching());
        QTRY_VERIFY_WITH_TIMEOUT(!root.isSwitching(), 30000);
        QCOMPARE(root.screenState(), AppViewModel::ScreenState::Profiles);
        QVERIFY(!root.hasSelectedProfile());
        QVERIFY(!root.switchMessage().isEmpty());
        QCOMPARE(TokenStore::getProfileId(), std::optional(adult));

        // Reachable again: the retry goes through.
        peer().server.clearScripts();
        scriptProfiles();
        root.selectProfile(1);
        QTRY_COMPARE(root.screenState(), AppViewModel::ScreenState::Content);
        QCOMPARE(root.switchMessage(), QString());
        QCOMPARE(TokenStore::getProfileId(), std::optional(child));

        // The next start: the adult needs the child's PIN.
        newRun();
        AppViewModel restarted(AppCalls::from(AppServices::current()));
        restarted.loadData();
        QTRY_COMPARE(restarted.state(), ViewModelStatus::Loaded);
        QVERIFY(restarted.pinCodeNeeded(0));
        const int switches = requestsTo("POST", changeProfilePath);
        restarted.selectProfile(0);
        settle(200);
        QCOMPARE(restarted.screenState(), AppViewModel::ScreenState::Profiles);
        QCOMPARE(requestsTo("POST", changeProfilePath), switches);
    }
};

QTEST_GUILESS_MAIN(TstIdentity)
#include "tst_identity.moc"
