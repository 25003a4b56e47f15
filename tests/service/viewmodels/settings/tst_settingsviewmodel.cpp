/*
 * Runs SettingsViewModel against a scripted server, its demo backend and the Secret Service
 * keyring, from loading the device list to linking an account and signing out. Before each test a
 * demo user is signed in and the token pair is stored through TokenStore; the settings screen is
 * then opened above a movie page, so navigation starts at depth 2. The sign-out tests compare
 * everything that signing out touches: keyring, favourites file, current user and open screens.
 * Token store, keyring and base URL are shared by the whole process, so the order of the tests
 * matters: the one that locks the keyring has to stay last.
 */
#include "ApiTestSupport.h"
#include "AuthTestSupport.h"

#include "storage/KeychainHelper.h"
#include "platform/keychain/SecretServiceKeychain.h"
#include "platform/signin/SignInProvider.h"
#include "services/AlertCenter.h"
#include "storage/TokenStore.h"
#include "services/CachedApiList.h"
#include "services/FavoritesService.h"
#include "storage/KeyValueCache.h"
#include "viewmodels/settings/SettingsTexts.h"
#include "services/AppServices.h"
#include "viewmodels/settings/SettingsViewModel.h"
#include "viewmodels/shell/NavigationCoordinator.h"
#include "viewmodels/shell/UserInfo.h"

#include <demo/DemoBackend.h>

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "KeyringLock.h"
#include <nlohmann/json.hpp>

using namespace quenvia;
using namespace quenvia::test;
using Status = ViewModelStatus::Status;

namespace {

constexpr auto accountPath = "/v1/account";
// The same key FavoritesService uses, so the tests plant and look for the very entry that signing
// out has to remove.
const QString favoritesKey = QString::fromLatin1(FavoritesService::cacheKey);

// The "auth" item as a new run of the app finds it in the keyring.
std::optional<QByteArray> storedPairInKeyring()
{
    // A new keychain object is used so that the answer comes from the keyring and not from a copy
    // held by TokenStore. An empty result means there is no such item.
    SecretServiceKeychain fresh;
    return fresh.read(KeychainHelper::keychainService(), KeychainHelper::authAccount());
}

// The record id and uniqueId differ on purpose ("record-a" and "a"), so a test can tell which of
// them the list is keyed by. The model is built from the name: an empty name leaves "Model ",
// which the list shows as "Model".
nlohmann::json device(const std::string &uniqueId, const std::string &type, const std::string &name)
{
    return {{"id", "record-" + uniqueId}, {"createdDate", "2029-01-01T00:00:00Z"},
            {"lastActivityDate", "2029-02-01T00:00:00Z"}, {"uniqueId", uniqueId}, {"deviceType", type},
            {"name", name}, {"model", "Model " + name}, {"manufacturer", "Maker"}, {"osName", "OS"},
            {"osVersion", "1"}};
}

nlohmann::json account(nlohmann::json devices, nlohmann::json externalLogins = nullptr)
{
    nlohmann::json j = {{"id", "6f9619ff-8b86-d011-b42d-00cf4fc964ff"}, {"createdDate", "2029-01-01T00:00:00Z"},
                        {"devices", std::move(devices)}, {"subscriptions", nlohmann::json::array()}};
    // Without logins the field is left out of the answer altogether, not sent as null.
    if (!externalLogins.is_null())
        j["externalLogins"] = std::move(externalLogins);
    return j;
}

// A platform that offers an account to link, answering with a token.
class LinkingSignIn final : public SignInProvider
{
public:
    bool hasPresentationAnchor() const override { return true; }
    void performRequest(std::vector<Scope>, Completion completion) override
    {
        ++requests;
        SignInCredential credential;
        credential.kind = SignInCredential::Kind::platformAccount;
        credential.identityToken = "platform-identity-token";
        // The answer is posted to the event loop and not given inside the call. The caller returns
        // first, which leaves a moment in which linking is under way and can be asked for a second
        // time.
        QTimer::singleShot(0, [completion, credential] { completion(credential); });
    }
    // Counts the calls, so a test can tell that a second press did not ask the platform again.
    int requests = 0;
};

} // namespace

// Lets QTest::addColumn and QFETCH carry these types. The macro has to stand at global scope, with
// the full names.
Q_DECLARE_METATYPE(quenvia::DeviceModel)
Q_DECLARE_METATYPE(quenvia::test::ScriptedAnswer)

class TstSettingsViewModel : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScriptedServer> m_server;
    // The view model is given plain pointers to the coordinator and the user info, so both have to
    // outlive m_vm.
    std::unique_ptr<NavigationCoordinator> m_coordinator;
    std::unique_ptr<UserInfo> m_userInfo;
    std::unique_ptr<SettingsViewModel> m_vm;
    devserver::TokenPair m_pair;

    // Reads through m_server, so it can be used only between init and cleanup.
    devserver::DemoBackend &demo() { return *m_server->demo(); }

    // The settings screen opened from a page, as the personal tab's tile does.
    SettingsViewModel &openSettings(std::shared_ptr<SignInProvider> provider = AppServices::current().signIn)
    {
        // Replaces the view model of an earlier call in the same test. The coordinator is not
        // reset, so each call adds two more screens to its stack.
        m_vm = std::make_unique<SettingsViewModel>(SettingsCalls{std::move(provider)});
        m_vm->setCoordinator(m_coordinator.get());
        m_vm->setUserInfo(m_userInfo.get());
        // The movie page lies beneath the settings so that closing them leaves something to
        // recognise: depth 2 before the sign-out, 1 after it.
        m_coordinator->push(QuenviaRoute::movie(QUuid::createUuid()));
        m_coordinator->push(QuenviaRoute::settings());
        return *m_vm;
    }

    SettingsViewModel &loadedSettings(std::shared_ptr<SignInProvider> provider = AppServices::current().signIn)
    {
        SettingsViewModel &vm = openSettings(std::move(provider));
        vm.loadData();
        // On failure QTRY_COMPARE runs a bare return, which does not compile in a function
        // returning a reference, hence the lambda. A timeout is recorded as a failure, but the
        // calling test still goes on with the returned view model.
        [&] { QTRY_COMPARE(vm.status(), Status::Loaded); }();
        return vm;
    }

    // Every role is read as text, so a boolean role comes out as "true" or "false".
    QStringList rowTexts(int role) const
    {
        QStringList texts;
        DeviceListModel *rows = m_vm->devices();
        for (int i = 0; i < rows->rowCount(); ++i)
            texts << rows->data(rows->index(i), role).toString();
        return texts;
    }

    static std::shared_ptr<KeyValueCache> favoritesCache()
    {
        return TokenStore::openIdentityCache();
    }

private Q_SLOTS:
    void init()
    {
        // Comes before anything opens a file, so that the standard locations point to the test
        // directories and not to the user's own data.
        QStandardPaths::setTestModeEnabled(true);
        // A fallback to memory would make the keychain checks here meaningless.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Secret Service unavailable")));
        m_server = std::make_unique<ScriptedServer>(true);
        startFresh();
        // Every test has a new server, so the base URL has to be set again before the first
        // request is sent.
        BaseApiClient::setBaseUrl(m_server->baseUrl());
        // The pair is kept so that the sign-out test can search the log for both tokens.
        m_pair = demo().signIn(devserver::DemoBackend::kDemoPhone);
        TokenStore::saveAuthInfo(QString::fromStdString(m_pair.accessToken),
                                  QString::fromStdString(m_pair.refreshToken));
        m_coordinator = std::make_unique<NavigationCoordinator>();
        m_userInfo = std::make_unique<UserInfo>();
        ProfileModel profile;
        // Signing out is later seen by the name becoming empty, which shows something only because
        // a name was set here.
        profile.name = QStringLiteral("Андрей");
        m_userInfo->setProfile(profile);
    }

    void cleanup()
    {
        // The view model goes first, because it holds plain pointers to the two objects destroyed
        // after it. The server goes last, when nothing is left that could send to it.
        m_vm.reset();
        m_coordinator.reset();
        m_userInfo.reset();
        m_server.reset();
    }

    void listsTheAccountsDevicesExceptBrowsersWithTheVersion()
    {
        SettingsViewModel &vm = loadedSettings();
        // The demo account has a phone, a web session and the TV the test signed in on; the web
        // session is left out.
        QCOMPARE(rowTexts(DeviceListModel::NameRole), (QStringList{QStringLiteral("Pixel"), QStringLiteral("Test")}));
        QCOMPARE(rowTexts(DeviceListModel::DetailsRole).first(),
                 QStringLiteral("Google Pixel 7 · Android 14 · приложение 2.3.1"));
        QCOMPARE(rowTexts(DeviceListModel::IconRole), (QStringList{QStringLiteral("mobile"), QStringLiteral("tvos")}));
        QCOMPARE(vm.appVersion(), QStringLiteral(QUENVIA_APP_VERSION));
        QVERIFY(!vm.appVersion().isEmpty());
        // Linked on the server, but this platform has no account to link: nothing to offer.
        QVERIFY(vm.isAppleConnected());
        QVERIFY(!vm.platformAccountAvailable());
        QVERIFY(!vm.canLinkPlatformAccount());
        // The state itself holds two devices, so the web session is dropped before the rows are
        // built and not merely hidden by the row model.
        QCOMPARE(vm.state().value()->devices.size(), size_t(2));
    }

    void devicesKeepTheServersOrderWithTheirIconsAndMarkThisOne()
    {
        // The id is put into the third device of the answer. That one becomes the second row,
        // because the browser before it is left out.
        const QString thisDevice = TokenStore::getDeviceId().value();
        m_server->on("GET", accountPath,
                     json(account({device("a", "appleTV", "Гостиная"), device("b", "browser", "Chrome"),
                                   device(thisDevice.toStdString(), "appleTV", "Этот"),
                                   device("c", "iPad", "Планшет"), device("d", "androidTV", "Кухня"),
                                   device("e", "androidTablet", "Tab"), device("f", "iPhone", "")})
                              .dump()));
        loadedSettings();
        // Seven devices are sent and six are shown. The last has no name, so its model, "Model "
        // with the blank trimmed, stands in for it.
        QCOMPARE(rowTexts(DeviceListModel::NameRole),
                 (QStringList{QStringLiteral("Гостиная"), QStringLiteral("Этот"), QStringLiteral("Планшет"),
                              QStringLiteral("Кухня"), QStringLiteral("Tab"), QStringLiteral("Model")}));
        // The icon follows the device type and not the name; the two Android types, TV and tablet,
        // share "pc".
        QCOMPARE(rowTexts(DeviceListModel::IconRole),
                 (QStringList{QStringLiteral("tvos"), QStringLiteral("tvos"), QStringLiteral("mobile"),
                              QStringLiteral("pc"), QStringLiteral("pc"), QStringLiteral("mobile")}));
        QCOMPARE(rowTexts(DeviceListModel::IsCurrentRole),
                 (QStringList{QStringLiteral("false"), QStringLiteral("true"), QStringLiteral("false"),
                              QStringLiteral("false"), QStringLiteral("false"), QStringLiteral("false")}));
        // Keyed by the id the device registered with.
        QCOMPARE(rowTexts(DeviceListModel::DeviceIdRole).first(), QStringLiteral("a"));
        QVERIFY(!m_vm->isAppleConnected());
    }

    void deviceDetailsLeaveOutWhatIsMissing_data()
    {
        QTest::addColumn<DeviceModel>("device");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("details");
        // The id and the type are fixed, since neither shows in the title or the details; a row
        // varies only what the text is built from.
        const auto make = [](QString name, QString model, QString maker, QString os, QString version,
                             std::optional<QString> app) {
            return DeviceModel{QStringLiteral("id"), DeviceType::appleTV, name, model, maker, os, version, app};
        };
        // The maker "Apple" is already the start of the model "AppleTV14,1", so it is not put in
        // front of it again.
        QTest::newRow("everything") << make("TV", "AppleTV14,1", "Apple", "tvOS", "17.2", QStringLiteral("1.4"))
                                    << "TV" << "AppleTV14,1 · tvOS 17.2 · приложение 1.4";
        // Here the model does not contain the maker, so the two are joined: "Sony" and "Bravia"
        // give "Sony Bravia". With no app version the text ends after the system.
        QTest::newRow("maker apart") << make("TV", "Bravia", "Sony", "Android TV", "12", {})
                                     << "TV" << "Sony Bravia · Android TV 12";
        QTest::newRow("maker in the model") << make("Pixel", "Google Pixel 7", "Google", "Android", "14", {})
                                            << "Pixel" << "Google Pixel 7 · Android 14";
        // A name of blanks counts as missing, and the model takes its place as the title while
        // staying in the details. The app version of one blank is left out too.
        QTest::newRow("no name") << make("  ", "Model X", "", "", "", QStringLiteral(" ")) << "Model X"
                                 << "Model X";
        // With neither name nor model the title falls back to a general word, so a row is never
        // without one; the details stay empty.
        QTest::newRow("nothing") << make("", "", "", "", "", {}) << "Устройство" << "";
    }
    void deviceDetailsLeaveOutWhatIsMissing()
    {
        QFETCH(DeviceModel, device);
        QFETCH(QString, title);
        QFETCH(QString, details);
        QCOMPARE(DeviceListModel::title(device), title);
        QCOMPARE(DeviceListModel::details(device), details);
    }

    void failedDeviceListFailsAndRetryLoadsIt_data()
    {
        QTest::addColumn<ScriptedAnswer>("failure");
        QTest::newRow("server error") << json(R"({"message":"down"})", 500);
        // Valid JSON whose id cannot be read as a UUID: the request goes through and the failure
        // comes from decoding it.
        QTest::newRow("broken answer") << json(R"({"id":"not a uuid"})");
        ScriptedAnswer dropped;
        // No HTTP answer comes back at all, so this failure has no status code.
        dropped.dropConnection = true;
        QTest::newRow("connection dropped") << dropped;
    }
    void failedDeviceListFailsAndRetryLoadsIt()
    {
        QFETCH(ScriptedAnswer, failure);
        m_server->on("GET", accountPath, failure);
        SettingsViewModel &vm = openSettings();
        vm.loadData();
        QTRY_COMPARE_WITH_TIMEOUT(vm.status(), Status::Failed, 15000);
        // An error, not an empty list; the version and the sign-out do not depend on it.
        QCOMPARE(vm.devices()->rowCount(), 0);
        QVERIFY(!vm.appVersion().isEmpty());

        // With the script gone the demo backend answers the account path again, which is why the
        // retry finds the demo user's two devices.
        m_server->clearScripts();
        vm.retry();
        // retry starts the load itself: the status is already Loading when it returns, and no
        // further loadData is needed.
        QCOMPARE(vm.status(), Status::Loading);
        QTRY_COMPARE(vm.status(), Status::Loaded);
        QCOMPARE(rowTexts(DeviceListModel::NameRole), (QStringList{QStringLiteral("Pixel"), QStringLiteral("Test")}));
    }

    void signOutRemovesThePairForGoodAndClosesTheScreen()
    {
        // Created before anything else, so that whatever the load and the sign-out log is searched
        // for the tokens at the end.
        LogCapture log;
        const QString deviceId = TokenStore::getDeviceId().value();
        // Shows that the pair was in the keyring to begin with; without this its absence later
        // would mean nothing.
        QVERIFY(storedPairInKeyring());
        auto cache = favoritesCache();
        QVERIFY(cache);
        // Plants an empty favourites list. What counts is that its file exists, so that its
        // removal can be seen.
        QVERIFY(cache->write(favoritesKey, OrderedJson::array(), std::nullopt));
        QVERIFY(QFile::exists(cache->filePath(favoritesKey)));

        SettingsViewModel &vm = loadedSettings();
        QSignalSpy signedOut(&vm, &SettingsViewModel::signedOut);
        QSignalSpy busy(&vm, &SettingsViewModel::isSigningOutChanged);
        vm.signOut();
        // The sign-out runs in the background, so the flag is already set when the call returns.
        QVERIFY(vm.isSigningOut());
        QTRY_COMPARE(signedOut.count(), 1);
        QVERIFY(!vm.isSigningOut());
        // Two changes, on and off again: the flag does not flicker in between.
        QCOMPARE(busy.count(), 2);
        QVERIFY(vm.message().isEmpty());

        // Gone from the keyring, the cache and the favourites; the device id stays.
        QCOMPARE(storedPairInKeyring(), std::nullopt);
        QVERIFY(!TokenStore::getAuthInfo());
        newRun();
        // Asked again after newRun, and the device id is compared with the one read at the start:
        // signing out does not turn this into a new device.
        QVERIFY(!TokenStore::getAuthInfo());
        QVERIFY(!TokenStore::isAuthorized());
        QCOMPARE(TokenStore::getDeviceId(), std::optional<QString>(deviceId));
        QVERIFY(!QFile::exists(cache->filePath(favoritesKey)));
        QVERIFY(!cache->entry(favoritesKey));
        // The current user is signed out and the screen is closed; the page beneath stays.
        QVERIFY(!m_userInfo->isAuth());
        QVERIFY(m_userInfo->name().isEmpty());
        QCOMPARE(m_coordinator->depth(), 1);
        QCOMPARE(m_coordinator->top().kind(), QuenviaRoute::Kind::Movie);
        QVERIFY(log.neverMentions(QString::fromStdString(m_pair.accessToken)));
        QVERIFY(log.neverMentions(QString::fromStdString(m_pair.refreshToken)));

        // The next request of the run goes out signed out.
        openSettings();
        m_vm->loadData();
        // Either outcome will do. What matters is that the request does not bring the user back
        // into a signed-in state.
        QTRY_VERIFY(m_vm->status() == Status::Failed || m_vm->status() == Status::Loaded);
        QVERIFY(!TokenStore::isAuthorized());
    }

    void secondPressWhileSigningOutDoesNothing()
    {
        SettingsViewModel &vm = loadedSettings();
        // Two more screens make the depth 4, so that a second closing would show: one sign-out
        // leaves 3, two would leave 2.
        m_coordinator->push(QuenviaRoute::movie(QUuid::createUuid()));
        m_coordinator->push(QuenviaRoute::settings());
        QCOMPARE(m_coordinator->depth(), 4);
        QSignalSpy signedOut(&vm, &SettingsViewModel::signedOut);
        vm.signOut();
        vm.signOut();
        QTRY_COMPARE(signedOut.count(), 1);
        // Gives a second sign-out time to report itself before the signal is counted again.
        QTest::qWait(200);
        QCOMPARE(signedOut.count(), 1);
        // One screen closed, not two.
        QCOMPARE(m_coordinator->depth(), 3);
    }

    void favouritesLeftBehindAreSaid()
    {
        auto cache = favoritesCache();
        QVERIFY(cache);
        // Something that cannot be removed as a file sits where the list is kept.
        QVERIFY(QDir().mkpath(cache->filePath(favoritesKey) + QStringLiteral("/inside")));
        SettingsViewModel &vm = loadedSettings();
        QSignalSpy posted(&AlertCenter::instance(), &AlertCenter::customInfoPosted);
        QSignalSpy signedOut(&vm, &SettingsViewModel::signedOut);
        vm.signOut();
        QTRY_COMPARE(signedOut.count(), 1);
        // Signed out all the same (the pair is gone), and the user is told what stayed.
        QCOMPARE(storedPairInKeyring(), std::nullopt);
        QVERIFY(!m_userInfo->isAuth());
        // Exactly one alert is posted. Its only checked argument is a map, from which the title
        // and the message are read.
        QCOMPARE(posted.count(), 1);
        const QVariantMap alert = posted.first().first().toMap();
        QCOMPARE(alert.value(QString(NotificationConst::titleKey)).toString(), SettingsTexts::signedOut());
        QCOMPARE(alert.value(QString(NotificationConst::messageKey)).toString(),
                 SettingsTexts::favoritesLeft());
        // Leaves the path free again for the test that writes a favourites list there.
        QDir(cache->filePath(favoritesKey)).removeRecursively();
    }

    void platformAccountIsLinkedWhereThePlatformHasOne()
    {
        m_server->on("GET", accountPath, json(account({device("a", "appleTV", "TV")}).dump()));
        auto provider = std::make_shared<LinkingSignIn>();
        // The provider is shared with the view model, so its request count can still be read after
        // the presses.
        SettingsViewModel &vm = loadedSettings(provider);
        QVERIFY(vm.platformAccountAvailable());
        QVERIFY(vm.canLinkPlatformAccount());
        // The answer is changed before linking starts, so that an account read after the link
        // already names the new login.
        m_server->on("GET", accountPath,
                     json(account({device("a", "appleTV", "TV")},
                                  {{{"provider", "apple"}, {"providerKey", "k"}, {"providerEmail", "e"}}})
                              .dump()));
        vm.linkPlatformAccount();
        // The second press comes while the first is still waiting for the platform, and must not
        // lead to another request.
        vm.linkPlatformAccount();
        QVERIFY(vm.isLinking());
        QTRY_VERIFY(vm.isAppleConnected());
        QCOMPARE(provider->requests, 1);
        const auto sent = m_server->requests();
        // The connect request is looked up by its path, since the account requests of the same
        // test are in the list too.
        const auto connect = std::find_if(sent.begin(), sent.end(), [](const ReceivedRequest &r) {
            return r.path == "/v1/account/external-logins/apple/connect";
        });
        QVERIFY(connect != sent.end());
        // value() with a default turns a missing field into an empty string, so the comparison
        // fails instead of an exception being thrown.
        QCOMPARE(nlohmann::json::parse(connect->body).value("idToken", ""), "platform-identity-token");
        // Once an account is linked there is nothing left to offer, although the platform still
        // has one.
        QVERIFY(!vm.canLinkPlatformAccount());
        QVERIFY(vm.message().isEmpty());
    }

    // Last: the keyring stays locked for the rest of the run.
    void lockedKeyringSignOutChangesNothingAndSaysSo()
    {
        auto cache = favoritesCache();
        QVERIFY(cache->write(favoritesKey, OrderedJson::array(), std::nullopt));
        // Kept to show after the refused sign-out that the stored pair is still the same one.
        const auto pairBefore = TokenStore::getAuthInfo();
        QVERIFY(pairBefore);
        SettingsViewModel &vm = loadedSettings();
        // Locked only after the settings have loaded, so that the sign-out is the first step to
        // meet the locked keyring.
        QVERIFY(lockDefaultCollection());
        // Also a check in its own right: Qt Test fails the test if an ignored message never
        // arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("locked.*in memory")));

        QSignalSpy signedOut(&vm, &SettingsViewModel::signedOut);
        vm.signOut();
        // signedOut is not emitted on this path, so the end of the attempt is seen by the busy
        // flag falling.
        QTRY_VERIFY(!vm.isSigningOut());
        QCOMPARE(vm.message(), SettingsTexts::signOutFailed());
        QCOMPARE(signedOut.count(), 0);
        // Nothing half done: still signed in, same pair, favourites kept, the screen stays.
        QVERIFY(m_userInfo->isAuth());
        QCOMPARE(TokenStore::getAuthInfo(), pairBefore);
        QVERIFY(QFile::exists(cache->filePath(favoritesKey)));
        QCOMPARE(m_coordinator->depth(), 2);

        // Pressing again tries again (and is refused again while the keyring stays locked).
        vm.signOut();
        // The refusal leaves the view model ready for another attempt; the flag is set again at
        // once.
        QVERIFY(vm.isSigningOut());
        QTRY_VERIFY(!vm.isSigningOut());
        QCOMPARE(vm.message(), SettingsTexts::signOutFailed());
        QVERIFY(m_userInfo->isAuth());
    }
};

QTEST_GUILESS_MAIN(TstSettingsViewModel)
#include "tst_settingsviewmodel.moc"
