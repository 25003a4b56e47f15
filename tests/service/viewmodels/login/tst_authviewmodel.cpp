/*
 * Drives AuthViewModel through the device-code sign-in: a code is requested, its status is polled,
 * and an approval leads to stored tokens, a chosen profile and the closing of the screen.
 * LoginPeer holds the server, the demo backend, the coordinator and the user info; a script set
 * for a path overrides the demo backend there until clearScripts. The slots build the view model
 * through makeViewModel or shownWithCode, on a peer that init makes afresh. The view model keeps
 * pointers into that peer, so it has to go first. Results come through the event loop, so they are
 * awaited, and silence is checked by waiting several poll intervals.
 */
#include "LoginTestSupport.h"
#include "TestKeychains.h"
#include "storage/TokenStore.h"

#include "storage/KeychainHelper.h"
#include "platform/keychain/MemoryKeychain.h"
#include "platform/signin/SignInProvider.h"
#include "services/AlertCenter.h"
#include "viewmodels/login/AuthViewModel.h"
#include "viewmodels/login/LoginTexts.h"

#include "dto/account/AccountDto.h"
#include "extensions/DateFormatter.h"

#include <QTimer>

using namespace quenvia;
using namespace quenvia::test;
using namespace std::chrono_literals;
using Status = ViewModelStatus::Status;

namespace {

constexpr auto statusPath = "/v1/auth/device-codes/status";
constexpr auto generatePath = "/v1/auth/device-codes/generate";

// A platform account sign-in that answers as told.
class ScriptedSignIn final : public SignInProvider
{
public:
    explicit ScriptedSignIn(Outcome outcome) : m_outcome(std::move(outcome)) {}
    bool hasPresentationAnchor() const override { return true; }
    void performRequest(std::vector<Scope>, Completion completion) override
    {
        // The call is counted at once but answered from the event loop, so the view model stays
        // busy in between and a test can look at that state. The outcome is copied into the
        // timer's lambda, which therefore doesn't need this object any more.
        ++requests;
        QTimer::singleShot(0, [completion, outcome = m_outcome] { completion(outcome); });
    }
    int requests = 0;

private:
    Outcome m_outcome;
};

// Fills only the kind and the token; the other fields keep their defaults.
SignInCredential platformCredential(const QByteArray &token)
{
    SignInCredential credential;
    credential.kind = SignInCredential::Kind::platformAccount;
    credential.identityToken = token;
    return credential;
}

} // namespace

class TstAuthViewModel : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoginPeer> m_peer;
    // Declared after m_peer, so that even without cleanup it is destroyed before the peer it
    // points into.
    std::unique_ptr<AuthViewModel> m_vm;

    // Valid only between init and cleanup; there is no check for an empty pointer.
    LoginPeer &peer() { return *m_peer; }

    // With the run's sign-in provider unless one is given; the status asked every 40 ms.
    AuthViewModel &makeViewModel(std::shared_ptr<SignInProvider> provider = {}, std::function<QDateTime()> clock = {})
    {
        LoginCalls calls = LoginPeer::calls(std::move(clock));
        if (provider)
            calls.signIn = std::move(provider);
        // Short enough that the silent waits mean something: 200 ms without a request spans five
        // intervals.
        calls.pollInterval = 40ms;
        m_vm = std::make_unique<AuthViewModel>(std::move(calls));
        // Both are plain pointers into the peer, which has to outlive the view model.
        m_vm->setCoordinator(&peer().coordinator);
        m_vm->setUserInfo(&peer().userInfo);
        // Leaves the sign-in screen on top of another one: depth 2 while it is open, depth 1 once
        // it has closed itself.
        peer().openScreens({QuenviaRoute::auth()});
        return *m_vm;
    }

    // Shows the screen and waits for its first code.
    AuthViewModel &shownWithCode(std::shared_ptr<SignInProvider> provider = {})
    {
        AuthViewModel &vm = makeViewModel(std::move(provider));
        vm.appear();
        // QTRY_COMPARE leaves its function with a bare return on failure, which does not compile
        // in a function that returns a reference. The lambda takes that return; after a failure
        // the caller still gets the view model and goes on.
        [&] { QTRY_COMPARE(vm.status(), Status::Loaded); }();
        return vm;
    }

    // Counts what the server has received, not what the view model has planned, so it shows real
    // traffic.
    int statusPolls() const { return m_peer->server.count("POST", statusPath); }

private Q_SLOTS:
    void init() { m_peer = std::make_unique<LoginPeer>(); }
    void cleanup()
    {
        // View model first, then the peer whose objects it points to. The keychain is shared by
        // the whole process, so it is reset as well; otherwise the refusing one from the
        // locked-keyring test would reach the next test.
        m_vm.reset();
        m_peer.reset();
        TokenStore::useKeychain(nullptr);
    }

    void confirmedCodeSignsInAsTheAccountsProfileAndCloses()
    {
        // Installed before the first code is requested, so the checks at the end cover the log of
        // the whole exchange.
        LogCapture log;
        AuthViewModel &vm = shownWithCode();
        QVERIFY(!vm.code().isEmpty());
        QCOMPARE(vm.url(), AuthViewModel::codeUrl(vm.code()));
        QVERIFY(vm.url().endsWith(QStringLiteral("/code?code=") + vm.code()));
        // A second poll shows that the answer for a code not yet approved keeps the polling going.
        QTRY_VERIFY(statusPolls() >= 2);
        QSignalSpy posted(&AlertCenter::instance(), &AlertCenter::customInfoPosted);
        QVERIFY(!LoginPeer::signedIn());
        QCOMPARE(peer().coordinator.depth(), 2);

        QSignalSpy signedIn(&vm, &LoginViewModelBase::signedIn);
        // The approval goes straight into the demo backend, as if made on another device; the view
        // model learns of it only from a later poll.
        QVERIFY(peer().demo().approveDeviceCode(vm.code().toStdString()));
        QTRY_COMPARE(signedIn.count(), 1);
        QVERIFY(LoginPeer::signedIn());
        QVERIFY(peer().userInfo.isAuth());
        QCOMPARE(peer().userInfo.name(), QStringLiteral("Андрей"));
        // The sign-in screen is closed, what was beneath it stays.
        QCOMPARE(peer().coordinator.depth(), 1);
        QCOMPARE(peer().coordinator.top().kind(), QuenviaRoute::Kind::Movie);
        // The demo account has no promotion to announce.
        QCOMPARE(posted.count(), 0);
        // Nothing more is asked once signed in.
        const int polls = statusPolls();
        QTest::qWait(200);
        QCOMPARE(statusPolls(), polls);
        QVERIFY(log.neverMentions(vm.code()));
        // The tokens are read back from the store, so the log is searched for the very values this
        // sign-in received.
        const auto pair = TokenStore::getAuthInfo();
        QVERIFY(pair);
        QVERIFY(log.neverMentions(pair->authToken));
        QVERIFY(log.neverMentions(*pair->refreshToken));
    }

    void continuesAsTheProfileTheTokenNames()
    {
        // The pair is issued for the child's profile, not for the one the account would open by
        // default, so the profile id checked below can only come from the token.
        const std::string child = peer().demo().profileIdOf(devserver::DemoBackend::kDemoPhone, "Маша");
        const auto pair = peer().demo().signIn(devserver::DemoBackend::kDemoPhone, child);
        AuthViewModel &vm = shownWithCode();
        // The next poll gets the pair although nobody approved the code; the demo backend is
        // bypassed for this path.
        peer().server.on("POST", statusPath, json(LoginPeer::tokenAnswer(pair)));
        QTRY_VERIFY(peer().userInfo.isAuth());
        QCOMPARE(peer().userInfo.profileId(), QUuid::fromString(QString::fromStdString(child)));
        QVERIFY(peer().userInfo.isChild());
        QCOMPARE(peer().coordinator.depth(), 1);
        Q_UNUSED(vm);
    }

    void pollGoesOnThroughFailures_data()
    {
        // Three kinds of failure: an error status, no answer at all, and a body cut off inside the
        // object, which fails only when it is decoded.
        QTest::addColumn<ScriptedAnswer>("failure");
        QTest::newRow("server error") << failure(503);
        ScriptedAnswer dropped;
        dropped.dropConnection = true;
        QTest::newRow("connection dropped") << dropped;
        QTest::newRow("broken answer") << json("{\"accessToken\":");
    }

    void pollGoesOnThroughFailures()
    {
        QFETCH(ScriptedAnswer, failure);
        LogCapture log;
        AuthViewModel &vm = shownWithCode();
        const QString code = vm.code();
        peer().server.on("POST", statusPath, failure);
        // The second error line is the proof: it can only come from a poll made after the first
        // failure.
        QTRY_VERIFY(log.lines().count(QStringLiteral("Error when check device code status")) >= 2);
        QCOMPARE(vm.status(), Status::Loaded);
        QCOMPARE(vm.code(), code);
        QVERIFY(vm.isPolling());

        // The server is back: the confirmation made meanwhile still signs in.
        QVERIFY(peer().demo().approveDeviceCode(code.toStdString()));
        peer().server.clearScripts();
        QTRY_VERIFY(peer().userInfo.isAuth());
        QCOMPARE(peer().coordinator.depth(), 1);
    }

    void expiredCodeIsReplaced()
    {
        QDateTime now = QDateTime::currentDateTimeUtc();
        // The clock reads the local variable through a reference, so assigning to it moves the
        // view model's time without any waiting.
        AuthViewModel &vm = makeViewModel({}, [&now] { return now; });
        vm.appear();
        QTRY_COMPARE(vm.status(), Status::Loaded);
        const QString first = vm.code();
        QVERIFY(vm.expireDate() > now);

        // The app's own clock passes the expiry: it asks for a new code at the next tick.
        const nlohmann::json fresh = {{"device", nlohmann::json::parse(peer().server.requests().back().body)},
                                      {"code", "NEWCODE"},
                                      {"expireDate", "2099-01-01T00:00:00Z"}};
        // The expiry in 2099 lies beyond the moved clock, so the replacement is not replaced in
        // turn and the generate count below stays at 2: the first code and this one.
        peer().server.on("POST", generatePath, json(fresh.dump()));
        now = vm.expireDate().addSecs(1);
        QTRY_COMPARE(vm.code(), QStringLiteral("NEWCODE"));
        QCOMPARE(vm.status(), Status::Loaded);
        QCOMPARE(vm.url(), AuthViewModel::codeUrl(QStringLiteral("NEWCODE")));
        QCOMPARE(peer().server.count("POST", generatePath), 2);
        QVERIFY(vm.isPolling());

        // The service no longer knows the code (it lapsed there first): a new one as well.
        peer().server.clearScripts();
        // Unlike the 503 in pollGoesOnThroughFailures, a 404 means the code itself is gone.
        // Clearing the scripts first lets the demo backend hand out codes again.
        peer().server.on("POST", statusPath, failure(404));
        // An empty code would end this wait but fail the next check, so the old code has to stay
        // until the new one is there. Later codes meet the same 404, which is why no particular
        // value is expected.
        QTRY_VERIFY(vm.code() != QLatin1String("NEWCODE"));
        QVERIFY(!vm.code().isEmpty());
        QVERIFY(!peer().userInfo.isAuth());
    }

    void pollStopsWithTheScreenAndResumesOnReturn()
    {
        AuthViewModel &vm = shownWithCode();
        QTRY_VERIFY(statusPolls() >= 1);
        vm.disappear();
        QVERIFY(!vm.isPolling());
        const int polls = statusPolls();
        QTest::qWait(250);
        QCOMPARE(statusPolls(), polls);

        vm.appear();
        QTRY_VERIFY(statusPolls() > polls);
        // Still one: the code from before is polled on, and coming back does not ask for another.
        QCOMPARE(peer().server.count("POST", generatePath), 1);
    }

    void answerAfterTheScreenWentAwayChangesNothing()
    {
        const auto pair = peer().demo().signIn(devserver::DemoBackend::kDemoPhone);
        AuthViewModel &vm = shownWithCode();
        ScriptedAnswer late = json(LoginPeer::tokenAnswer(pair));
        // Longer than it takes to leave the screen and shorter than the 500 ms waits, so the
        // answer arrives while the test is still watching.
        late.delayMs = 300;
        peer().server.on("POST", statusPath, late);
        const int polls = statusPolls();
        // A poll sent before the script was set may have had the ordinary answer; one more than
        // that count is sure to be a delayed one.
        QTRY_VERIFY(statusPolls() > polls);
        vm.disappear();
        QTest::qWait(500);
        QVERIFY(!peer().userInfo.isAuth());
        QVERIFY(!LoginPeer::signedIn());
        QCOMPARE(peer().coordinator.depth(), 2);

        // And the screen closed for good while a request is on the way.
        vm.appear();
        // One request more than the wait above needed, so a fresh one is open when the view model
        // is destroyed.
        QTRY_VERIFY(statusPolls() > polls + 1);
        m_vm.reset();
        QTest::qWait(500);
        QVERIFY(!peer().userInfo.isAuth());
        QCOMPARE(peer().coordinator.depth(), 2);
    }

    void failedFirstCodeOffersRetry()
    {
        LogCapture log;
        // Scripted before the view model appears, because appearing sends the first request.
        peer().server.on("POST", generatePath, failure(500));
        AuthViewModel &vm = makeViewModel();
        vm.appear();
        QTRY_COMPARE(vm.status(), Status::Failed);
        QVERIFY(log.lines().contains(QStringLiteral("Error when generate device code")));
        QVERIFY(vm.code().isEmpty());
        // Without a code there is nothing to ask about, so polling must not have begun.
        QCOMPARE(statusPolls(), 0);

        peer().server.clearScripts();
        vm.retry();
        QTRY_COMPARE(vm.status(), Status::Loaded);
        QTRY_VERIFY(statusPolls() >= 1);
    }

    void promotionIsAnnouncedAfterSignIn_data()
    {
        QTest::addColumn<ScriptedAnswer>("account");
        QTest::addColumn<QString>("notice");
        const std::string promo = account(nlohmann::json::array({offer(true, "active")})).dump();
        // The title is the promotion text followed directly by the end date, written as day,
        // month, year.
        QTest::newRow("promotion") << json(promo) << LoginTexts::promoSubscription() + QStringLiteral("15.03.2030");
        // Without the account the sign-in still completes, only the notice is missing.
        QTest::newRow("account not loaded") << failure(500) << QString();
    }

    void promotionIsAnnouncedAfterSignIn()
    {
        QFETCH(ScriptedAnswer, account);
        QFETCH(QString, notice);
        AuthViewModel &vm = shownWithCode();
        peer().server.on("GET", "/v1/account", account);
        // Connected before the approval, since a spy misses signals sent before it exists.
        QSignalSpy posted(&AlertCenter::instance(), &AlertCenter::customInfoPosted);
        QVERIFY(peer().demo().approveDeviceCode(vm.code().toStdString()));
        QTRY_VERIFY(peer().userInfo.isAuth());
        QCOMPARE(peer().coordinator.depth(), 1);
        // Gives a late or second notice time to show up; both the count of 0 and the count of 1
        // depend on it.
        QTest::qWait(50);
        if (notice.isEmpty()) {
            QCOMPARE(posted.count(), 0);
            return;
        }
        QCOMPARE(posted.count(), 1);
        // The title alone: no message line under it.
        const QVariantMap info = posted.at(0).at(0).toMap();
        QCOMPARE(info.value(QStringLiteral("title")).toString(), notice);
        QVERIFY(!info.contains(QStringLiteral("message")));
    }

    void demoPromotionIsAnnounced()
    {
        QVERIFY(QString::fromStdString(peer().demo().command("promo")).contains(u"done"_qs));
        AuthViewModel &vm = shownWithCode();
        QSignalSpy posted(&AlertCenter::instance(), &AlertCenter::customInfoPosted);
        QVERIFY(peer().demo().approveDeviceCode(vm.code().toStdString()));
        QTRY_COMPARE(posted.count(), 1);
        // This promotion ends 14 days from the moment of the run, so the expected date is computed
        // instead of written out.
        const QString end = DateFormatter::shortDate(QDateTime::currentDateTimeUtc().addDays(14));
        QCOMPARE(posted.at(0).at(0).toMap().value(u"title"_qs).toString(), LoginTexts::promoSubscription() + end);
    }

    void promoMessage_data()
    {
        QTest::addColumn<std::string>("subscriptions");
        QTest::addColumn<QString>("expected");
        // The offers arrive as a finished container, so a single one still becomes an array with
        // one element.
        const auto list = [](std::initializer_list<nlohmann::json> offers) {
            return nlohmann::json(offers).dump();
        };
        const QString notice = LoginTexts::promoSubscription() + QStringLiteral("15.03.2030");
        QTest::newRow("active promotion") << list({offer(true, "active")}) << notice;
        // The paid entry comes first and must not hide the promotion behind it. Taken together,
        // the rows ask for one entry with both the flag set and the state active.
        QTest::newRow("second of two") << list({offer(false, "active"), offer(true, "active")}) << notice;
        QTest::newRow("paid subscription") << list({offer(false, "active")}) << QString();
        QTest::newRow("no flag") << list({offer(std::nullopt, "active")}) << QString();
        QTest::newRow("promotion not taken") << list({offer(true, std::nullopt)}) << QString();
        QTest::newRow("promotion ended") << list({offer(true, "expired")}) << QString();
        QTest::newRow("none") << std::string("[]") << QString();
    }

    void promoMessage()
    {
        QFETCH(std::string, subscriptions);
        QFETCH(QString, expected);
        const Json answer = account(Json::parse(subscriptions));
        // Decoded with the API client's own date rule, so the end date is read as it would be from
        // a real answer. No message is an empty optional, which the table writes as an empty
        // string.
        const AccountDto decoded = decodeJsonValue<AccountDto>(answer, BaseApiClient::dateRule());
        QCOMPARE(LoginViewModelBase::promoMessage(decoded).value_or(QString()), expected);
    }

    void platformSignIn()
    {
        // On this platform there is none: the screen offers no button and a call does nothing.
        {
            AuthViewModel &vm = shownWithCode();
            QVERIFY(!vm.platformSignInAvailable());
            vm.signInWithPlatformAccount();
            QVERIFY(!vm.isBusy());
        }
        // Run by hand to give the second half an untouched peer; the block above ends first so
        // that no reference to the destroyed view model remains in scope.
        cleanup();
        init();

        auto provider = std::make_shared<ScriptedSignIn>(platformCredential("demo-apple-user"));
        AuthViewModel &vm = shownWithCode(provider);
        QVERIFY(vm.platformSignInAvailable());
        // Two calls with no event loop between them: the second finds the first unfinished and has
        // to be dropped, hence one provider request and one login below.
        vm.signInWithPlatformAccount();
        vm.signInWithPlatformAccount();
        QVERIFY(vm.isBusy());
        QTRY_VERIFY(peer().userInfo.isAuth());
        QCOMPARE(provider->requests, 1);
        QCOMPARE(peer().server.count("POST", "/v1/auth/login/apple"), 1);
        QCOMPARE(peer().userInfo.name(), QStringLiteral("Андрей"));
        QCOMPARE(peer().coordinator.depth(), 1);
    }

    void closedPlatformSheetIsNoFailure()
    {
        auto provider = std::make_shared<ScriptedSignIn>(SignInError(SignInError::Code::canceled, QStringLiteral("closed")));
        AuthViewModel &vm = shownWithCode(provider);
        vm.signInWithPlatformAccount();
        // Closing the sheet ends the busy state without a message or a login request, and the code
        // on screen remains usable.
        QTRY_VERIFY(!vm.isBusy());
        QVERIFY(vm.message().isEmpty());
        QCOMPARE(peer().server.count("POST", "/v1/auth/login/apple"), 0);
        QCOMPARE(peer().coordinator.depth(), 2);
        QVERIFY(vm.isPolling());
    }

    void accountWithoutProfilesIsSignedOutAgain()
    {
        AuthViewModel &vm = shownWithCode();
        const QString code = vm.code();
        // The approval still yields tokens, but there is no profile to continue as, so the stored
        // pair has to be removed again.
        peer().server.on("GET", "/v1/account/profiles", json("[]"));
        QVERIFY(peer().demo().approveDeviceCode(code.toStdString()));
        QTRY_COMPARE(vm.message(), LoginTexts::noProfiles());
        QVERIFY(!LoginPeer::signedIn());
        QVERIFY(!peer().userInfo.isAuth());
        QCOMPARE(peer().coordinator.depth(), 2);
        // The code was used up: a new one is shown and polled.
        QTRY_VERIFY(!vm.code().isEmpty() && vm.code() != code);
        QVERIFY(vm.isPolling());
        QVERIFY(!vm.isBusy());
    }

    // A keyring that cannot confirm the removal: nothing shows as signed out, the retry tries again.
    void accountWithoutProfilesOnALockedKeyringSaysSo()
    {
        // The test keeps its own share of the keychain, to look inside it and to unlock it later.
        // It is installed before the sign-in, so the pair is written to it.
        const auto store = std::make_shared<RefusingKeychain>();
        TokenStore::useKeychain(store);
        AuthViewModel &vm = shownWithCode();
        const QString code = vm.code();
        peer().server.on("GET", "/v1/account/profiles", json("[]"));
        QVERIFY(peer().demo().approveDeviceCode(code.toStdString()));
        QTRY_COMPARE(vm.message(), LoginTexts::noProfilesSignOutFailed());
        QVERIFY(!vm.isBusy());
        QVERIFY(vm.canRetrySignIn());
        // Nothing half done: the pair stays in memory and in the keyring.
        QVERIFY(LoginPeer::signedIn());
        QVERIFY(store->holdsPair());
        QVERIFY(!peer().userInfo.isAuth());
        QCOMPARE(peer().coordinator.depth(), 2);

        // Unlocked meanwhile: the retry finishes the sign-out.
        store->refuses = false;
        // Picks up at the removal that failed: the message changes from the failed sign-out to the
        // plain one for an account without profiles.
        vm.retrySignIn();
        QTRY_COMPARE(vm.message(), LoginTexts::noProfiles());
        QVERIFY(!vm.isBusy());
        QVERIFY(!vm.canRetrySignIn());
        QVERIFY(!LoginPeer::signedIn());
        QVERIFY(!store->holdsPair());
        // The code the sign-in used up gives way to a new one, polled again.
        QTRY_VERIFY(!vm.code().isEmpty() && vm.code() != code);
        QVERIFY(vm.isPolling());
    }

    void profilesThatCannotBeLoadedCanBeRetried()
    {
        AuthViewModel &vm = shownWithCode();
        peer().server.on("GET", "/v1/account/profiles", failure(500));
        QVERIFY(peer().demo().approveDeviceCode(vm.code().toStdString()));
        QTRY_VERIFY(vm.canRetrySignIn());
        QCOMPARE(vm.message(), LoginTexts::profilesFailed());
        QVERIFY(!vm.isBusy());
        // The pair is kept: the confirmation is not lost.
        QVERIFY(LoginPeer::signedIn());
        QCOMPARE(peer().coordinator.depth(), 2);

        peer().server.clearScripts();
        // The retry works from the kept pair and loads the profiles again; no second approval is
        // given.
        vm.retrySignIn();
        QTRY_VERIFY(peer().userInfo.isAuth());
        QCOMPARE(peer().coordinator.depth(), 1);
    }
};

// Runs on a core application: timers and network need an event loop, but no window is opened. The
// moc include below is needed because Q_OBJECT stands in a .cpp file.
QTEST_GUILESS_MAIN(TstAuthViewModel)
#include "tst_authviewmodel.moc"
