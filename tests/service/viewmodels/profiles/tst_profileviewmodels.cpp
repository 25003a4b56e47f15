// The profile list and the PIN code screen against the demo back end over
// loopback HTTPS: the demo account's adult «Андрей» and child «Маша» (PIN 1234),
// the real token store behind every switch.
#include "ApiTestSupport.h"
#include "AuthTestSupport.h"

#include "api/AccountApiClient.h"
#include "storage/TokenStore.h"
#include "viewmodels/common/ProfileTexts.h"
#include "viewmodels/profiles/ProfilePinCodeViewModel.h"
#include "viewmodels/profiles/ProfilesViewModel.h"
#include "viewmodels/shell/NavigationCoordinator.h"
#include "services/AppServices.h"
#include "viewmodels/shell/AppCalls.h"
#include "viewmodels/shell/UserInfo.h"

#include <demo/DemoBackend.h>

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

using namespace quenvia;
using namespace quenvia::test;
using namespace std::chrono_literals;
using Status = ViewModelStatus::Status;

namespace {

// A std::string copy, because the demo back end's signIn and profileIdOf are called with it as the
// account key.
const std::string demoPhone = devserver::DemoBackend::kDemoPhone;
// The PIN the child starts with on the demo back end. Tests type it, expect it in the session and
// on the server, and look for it in the captured log, so it has to match the demo account.
const QString secret = QStringLiteral("1234");

// Builds a JSON error answer with the given HTTP status. Tests hand it to m_server->on for one
// method and path, so the other requests still reach the demo back end.
ScriptedAnswer failure(int status)
{
    return json(nlohmann::json{{"message", "failed on purpose"}}.dump(), status);
}

// Presses the keys one by one, as the keypad would. There is no confirm step: the fourth digit
// completes an entry. Pass decimal digits only, since digitValue() gives -1 for other characters.
void typeCode(ProfilePinCodeViewModel &vm, const QString &digits)
{
    for (const QChar c : digits)
        vm.typeDigit(c.digitValue());
}

} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each test and
// each data row. The helpers stay outside the slots section so that they are not run as tests.
class TstProfileViewModels : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedServer> m_server;
    // View models receive this and m_userInfo as raw pointers, so both must outlive them. Tests
    // keep their view models in locals, which are gone before cleanup() runs.
    std::unique_ptr<NavigationCoordinator> m_coordinator;
    std::unique_ptr<UserInfo> m_userInfo;
    // Both ids are looked up by name in init(), so nothing here depends on fixed ids.
    QUuid m_adult;
    QUuid m_child;

    devserver::DemoBackend &demo() { return *m_server->demo(); }

    // The account's profiles as the server has them now.
    std::vector<ProfileDto> serverProfiles()
    {
        // Blocks on a local event loop until the coroutine finishes. The client is given no token
        // here, so signInAs() saves the token pair before it calls this.
        return QCoro::waitFor(AccountApiClient().getProfiles());
    }
    // An empty optional means the profile exists without a PIN. A missing profile gives a text
    // instead, so it cannot pass for a removed PIN in a comparison.
    std::optional<QString> serverPin(const QUuid &id)
    {
        for (const ProfileDto &dto : serverProfiles())
            if (dto.id == id)
                return dto.pinCode;
        return QStringLiteral("no such profile");
    }

    // Signed in on the device as that profile, which is the current one.
    void signInAs(const QUuid &profileId)
    {
        // QUuid::toString() adds braces by default; the back end is given the plain form.
        const auto pair = demo().signIn(demoPhone, profileId.toString(QUuid::WithoutBraces).toStdString());
        TokenStore::saveAuthInfo(QString::fromStdString(pair.accessToken),
                                  QString::fromStdString(pair.refreshToken));
        // The session is filled from the server's own answer, so its PIN and child flag match the
        // account. If the id is not in the list, the session keeps its previous profile.
        for (const ProfileDto &dto : serverProfiles())
            if (dto.id == profileId)
                m_userInfo->setProfile(ProfileModel::fromDto(dto));
        // Forgets the requests made by signing in, so later counts cover only what the test itself
        // does.
        m_server->clearRequests();
    }

    // The profile list over a tab screen's route, loaded.
    std::unique_ptr<ProfilesViewModel> profilesScreen()
    {
        // The movie route lies below the list, so there is a screen to return to when the list
        // closes. From an empty stack the depth becomes 2.
        m_coordinator->push(QuenviaRoute::movie(QUuid::createUuid()));
        m_coordinator->push(QuenviaRoute::profiles());
        auto vm = std::make_unique<ProfilesViewModel>();
        vm->setCoordinator(m_coordinator.get());
        vm->setUserInfo(m_userInfo.get());
        vm->loadData();
        // QTRY_COMPARE leaves the enclosing function with a plain return on failure, which cannot
        // compile in a function that returns a value. The void lambda gives it one to leave; the
        // failure is still recorded.
        [&] { QTRY_COMPARE(vm->state(), Status::Loaded); }();
        m_server->clearRequests();
        return vm;
    }

    // The PIN screen for a route the list pushed (over the list), loaded.
    std::unique_ptr<ProfilePinCodeViewModel> pinScreen(const QuenviaRoute &route)
    {
        const auto *pin = route.as<QuenviaRoute::ProfilePinCode>();
        Q_ASSERT(pin);
        // On an empty stack the movie, list and PIN routes give depth 3, the figure many tests
        // compare with: 2 after the PIN screen closes, 1 after the list closes too. A stack that
        // already holds routes is left as it is.
        if (m_coordinator->depth() == 0) {
            m_coordinator->push(QuenviaRoute::movie(QUuid::createUuid()));
            m_coordinator->push(QuenviaRoute::profiles());
            m_coordinator->push(route);
        }
        auto vm = std::make_unique<ProfilePinCodeViewModel>();
        vm->setCoordinator(m_coordinator.get());
        vm->setUserInfo(m_userInfo.get());
        // The route's fields are copied over by hand, and all of them are set before appear() and
        // loadData().
        vm->setCheckProfileId(pin->checkProfileId.toString());
        vm->setNextProfileId(pin->nextProfileId.toString());
        vm->setLastCallDate(pin->lastCallDate);
        vm->setViewState(pin->viewState);
        vm->setDescriptionText(pin->descriptionText);
        // With a 20 ms tick the countdown notices a replaced clock well within the time a QTRY
        // macro waits.
        vm->countdown().setTickInterval(20ms);
        vm->appear();
        vm->loadData();
        [&] { QTRY_COMPARE(vm->state(), Status::Loaded); }();
        m_server->clearRequests();
        return vm;
    }

    // The child's code is checked and the adult is the profile to go to. The null QDateTime stands
    // for no reminder call made so far.
    QuenviaRoute checkRoute() const
    {
        return QuenviaRoute::profilePinCodeView(m_child, m_adult, QDateTime(), PinCodeViewState::Check, {});
    }
    // Check and next profile are both the child: a PIN is set for it and there is no other profile
    // to move to.
    QuenviaRoute setNewRoute() const
    {
        return QuenviaRoute::profilePinCodeView(m_child, m_child, QDateTime(), PinCodeViewState::SetNew, {});
    }

    // Finds the row by id so that tests need not assume a server order. Returns -1 if the profile
    // is not listed.
    int rowOf(ProfilesViewModel &vm, const QUuid &id)
    {
        const auto &rows = vm.profiles()->rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].id == id)
                return int(i);
        return -1;
    }

private Q_SLOTS:
    void init()
    {
        // Redirects the QStandardPaths locations to test directories. It comes first, before
        // anything below can touch stored data.
        QStandardPaths::setTestModeEnabled(true);
        startFresh();
        m_server = std::make_unique<ScriptedServer>(true);
        // Each test gets a new server, so the clients' shared base URL must be set again before
        // the first request.
        BaseApiClient::setBaseUrl(m_server->baseUrl());
        m_coordinator = std::make_unique<NavigationCoordinator>();
        m_userInfo = std::make_unique<UserInfo>();
        m_adult = QUuid::fromString(QString::fromStdString(demo().profileIdOf(demoPhone, "Андрей")));
        m_child = QUuid::fromString(QString::fromStdString(demo().profileIdOf(demoPhone, "Маша")));
        // QUuid::fromString() gives a null id for text it cannot parse, so a name unknown to the
        // demo account stops the test here.
        QVERIFY(!m_adult.isNull() && !m_child.isNull());
    }
    void cleanup()
    {
        // The server goes last, after the objects that the screens worked with.
        m_userInfo.reset();
        m_coordinator.reset();
        m_server.reset();
    }

    // The cards: names in the server's order, the age mark of the child, the
    // current profile marked, and the child's PIN editable from the adult only.
    void cardsFollowTheCurrentProfile()
    {
        signInAs(m_adult);
        auto vm = profilesScreen();
        ProfileListModel &model = *vm->profiles();
        QCOMPARE(model.count(), 2);
        // Reads the model afresh on each call, so the same lambda shows the rows before and after
        // the profile change below.
        const auto value = [&](int row, int role) { return model.data(model.index(row), role); };
        const int adult = rowOf(*vm, m_adult);
        const int child = rowOf(*vm, m_child);
        QCOMPARE(value(adult, ProfileListModel::NameRole).toString(), QStringLiteral("Андрей"));
        QCOMPARE(value(child, ProfileListModel::AgeLabelRole).toString(), QStringLiteral("6+"));
        QCOMPARE(value(adult, ProfileListModel::AgeLabelRole).toString(), QString());
        QCOMPARE(value(child, ProfileListModel::IconRole).toString(), QStringLiteral("profileChild"));
        QCOMPARE(value(adult, ProfileListModel::IconSelectedRole).toString(), QStringLiteral("profileUserSelected"));
        QVERIFY(value(adult, ProfileListModel::IsCurrentRole).toBool());
        QVERIFY(!value(child, ProfileListModel::IsCurrentRole).toBool());
        QVERIFY(value(child, ProfileListModel::CanEditRole).toBool());
        QVERIFY(!value(adult, ProfileListModel::CanEditRole).toBool());
        QVERIFY(value(child, ProfileListModel::HasPinCodeRole).toBool());

        // On the child's profile nothing is editable; the rows are refreshed, not rebuilt.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // Changes the session under the open screen. loadData() is not called again, so the new
        // marks must come from the view model following m_userInfo.
        signInAs(m_child);
        QVERIFY(value(child, ProfileListModel::IsCurrentRole).toBool());
        QVERIFY(!value(child, ProfileListModel::CanEditRole).toBool());
        // Without a reset the row numbers taken above still point at the same profiles.
        QCOMPARE(resets.count(), 0);

        // Only an editable card opens the PIN screen.
        vm->editPinCode(child);
        // The child is current now, so its card is not editable and the press leaves the list on
        // top.
        QCOMPARE(m_coordinator->top().kind(), QuenviaRoute::Kind::Profiles);
        vm->editProfiles();
        QCOMPARE(m_coordinator->top(), QuenviaRoute::profileEdit());
    }

    void adultSwitchesToChild()
    {
        signInAs(m_adult);
        auto vm = profilesScreen();
        const int depth = m_coordinator->depth();
        vm->selectProfile(rowOf(*vm, m_child));
        // Busy is set before selectProfile() returns, which is what lets the next presses be
        // turned away.
        QVERIFY(vm->isBusy());
        // A second press while the switch runs does nothing.
        vm->selectProfile(rowOf(*vm, m_child));
        vm->selectProfile(rowOf(*vm, m_adult));
        QTRY_VERIFY(!vm->isBusy());
        // Three presses, one request: the repeated child and the adult pressed meanwhile were both
        // dropped, not queued.
        QCOMPARE(m_server->count("POST", "/v1/account/devices/change-profile"), 1);
        QCOMPARE(m_userInfo->profileId(), m_child);
        QVERIFY(m_userInfo->isChild());
        QCOMPARE(m_userInfo->pinCode(), std::optional<QString>(secret));
        // The session object and the token store are separate, and both must have moved to the
        // child.
        QCOMPARE(TokenStore::getProfileId(), std::optional<QUuid>(m_child));
        QCOMPARE(m_coordinator->depth(), depth - 1);
        QVERIFY(vm->message().isEmpty());
    }

    void switchNotDeliveredChangesNothing_data()
    {
        // A switch uses both of these endpoints. Each row fails one of them and expects the same
        // outcome, so a switch whose token refresh fails counts as not delivered.
        QTest::addColumn<std::string>("path");
        QTest::newRow("switch refused") << std::string("/v1/account/devices/change-profile");
        QTest::newRow("token refresh fails") << std::string("/v1/auth/refresh-token");
    }

    void switchNotDeliveredChangesNothing()
    {
        QFETCH(std::string, path);
        signInAs(m_adult);
        auto vm = profilesScreen();
        // Scripted only after the list has loaded, so the failure meets the switch and not the
        // setup.
        m_server->on("POST", path, failure(500));
        const int depth = m_coordinator->depth();
        vm->selectProfile(rowOf(*vm, m_child));
        QTRY_VERIFY(!vm->isBusy());
        QCOMPARE(vm->message(), ProfileTexts::switchFailed());
        QCOMPARE(m_userInfo->profileId(), m_adult);
        QVERIFY(!m_userInfo->isChild());
        QCOMPARE(m_coordinator->depth(), depth);
    }

    void choosingTheCurrentProfileOnlyCloses()
    {
        signInAs(m_adult);
        auto vm = profilesScreen();
        const int depth = m_coordinator->depth();
        vm->selectProfile(rowOf(*vm, m_adult));
        // Compared without waiting: no request is needed, so the list closes within the call.
        QCOMPARE(m_coordinator->depth(), depth - 1);
        QCOMPARE(m_server->count("POST", "/v1/account/devices/change-profile"), 0);
    }

    // The locked child leaves only through the PIN screen.
    void lockedChildAsksForThePin()
    {
        signInAs(m_child);
        auto vm = profilesScreen();
        vm->selectProfile(rowOf(*vm, m_adult));
        QCOMPARE(m_server->count("POST", "/v1/account/devices/change-profile"), 0);
        QCOMPARE(m_userInfo->profileId(), m_child);
        // The route is kept in a local because pin points into it.
        const QuenviaRoute top = m_coordinator->top();
        const auto *pin = top.as<QuenviaRoute::ProfilePinCode>();
        QVERIFY(pin);
        QCOMPARE(pin->checkProfileId, m_child);
        QCOMPARE(pin->nextProfileId, m_adult);
        QCOMPARE(pin->viewState, PinCodeViewState::Check);
        QCOMPARE(pin->descriptionText, ProfileTexts::leaveText(QStringLiteral("Маша"), QStringLiteral("Андрей")));
    }

    void wrongPinRefusedRightPinSwitches()
    {
        // Created before signing in, so the capture covers the whole test, including the loading
        // of profiles.
        LogCapture log;
        signInAs(m_child);
        auto vm = pinScreen(checkRoute());
        QCOMPARE(vm->title(), ProfileTexts::checkTitle());
        QCOMPARE(m_coordinator->depth(), 3);

        // The refusal is checked without waiting, since the code is compared within the fourth key
        // press and no request is needed. The entry is emptied for another attempt.
        typeCode(*vm, QStringLiteral("1111"));
        QCOMPARE(vm->message(), ProfileTexts::wrongPin());
        QCOMPARE(vm->enteredCount(), 0);
        QCOMPARE(m_coordinator->depth(), 3);
        QCOMPARE(m_userInfo->profileId(), m_child);

        QSignalSpy accepted(vm.get(), &ProfilePinCodeViewModel::accepted);
        // The first digit after a refusal clears the message. The entry then goes from 12 to 1 by
        // the deletion, and 234 completes it as 1234.
        typeCode(*vm, QStringLiteral("12"));
        QVERIFY(vm->message().isEmpty());
        vm->deleteDigit();
        QCOMPARE(vm->enteredCount(), 1);
        typeCode(*vm, QStringLiteral("234"));
        // The signal comes once and at once, while the switch is still running; it reports the
        // right code, not a finished switch.
        QCOMPARE(accepted.count(), 1);
        QVERIFY(vm->isBusy());
        // Digits typed while the switch runs change nothing.
        vm->typeDigit(5);
        vm->deleteDigit();
        QTRY_COMPARE(m_userInfo->profileId(), m_adult);
        QVERIFY(!m_userInfo->isChild());
        QCOMPARE(m_server->count("POST", "/v1/account/devices/change-profile"), 1);
        QCOMPARE(TokenStore::getProfileId(), std::optional<QUuid>(m_adult));
        // The PIN screen and the list close together.
        QCOMPARE(m_coordinator->depth(), 1);
        // Neither the right code nor a mistyped one may reach the log.
        QVERIFY(log.neverMentions(secret));
        QVERIFY(log.neverMentions(QStringLiteral("1111")));
    }

    void rightPinButSwitchNotDelivered()
    {
        signInAs(m_child);
        auto vm = pinScreen(checkRoute());
        // The code itself is still right; only the switch after it fails. The message must
        // therefore be about the switch and not about the PIN.
        m_server->on("POST", "/v1/account/devices/change-profile", failure(503));
        typeCode(*vm, secret);
        QTRY_VERIFY(!vm->isBusy());
        QCOMPARE(vm->message(), ProfileTexts::switchFailed());
        // The entry is emptied here as well, so the retry below types all four digits again.
        QCOMPARE(vm->enteredCount(), 0);
        QCOMPARE(m_userInfo->profileId(), m_child);
        QCOMPARE(m_coordinator->depth(), 3);
        // The keypad stays: the next go works once the server takes it.
        m_server->clearScripts();
        typeCode(*vm, secret);
        QTRY_COMPARE(m_userInfo->profileId(), m_adult);
        QCOMPARE(m_coordinator->depth(), 1);
    }

    // The start-up picker's use: a right code only says so.
    void checkWithoutSwitching()
    {
        signInAs(m_child);
        auto vm = pinScreen(checkRoute());
        // Turns off the step after a right code: accepted is still emitted, but no switch is
        // started and no route is closed.
        vm->setSwitchesProfile(false);
        QSignalSpy accepted(vm.get(), &ProfilePinCodeViewModel::accepted);
        typeCode(*vm, secret);
        QCOMPARE(accepted.count(), 1);
        // Spins the event loop for a moment, so that a request sent by mistake would have time to
        // arrive and be counted.
        QTest::qWait(50);
        QCOMPARE(m_server->count("POST", "/v1/account/devices/change-profile"), 0);
        QCOMPARE(m_coordinator->depth(), 3);
    }

    void setNewPinTypedTwice()
    {
        LogCapture log;
        signInAs(m_adult);
        auto vm = pinScreen(setNewRoute());
        QCOMPARE(vm->title(), ProfileTexts::newTitle());
        // The child already has a PIN, so it can be removed. A reminder is not offered while a new
        // one is being set.
        QVERIFY(vm->canRemove());
        QVERIFY(!vm->canRemind());

        // Two different entries: nothing is sent, the entry starts over.
        typeCode(*vm, QStringLiteral("5678"));
        // Four digits move the screen from the new entry to its confirmation, with an empty entry
        // again.
        QCOMPARE(vm->title(), ProfileTexts::confirmTitle());
        QCOMPARE(vm->enteredCount(), 0);
        // Differs from 5678 in the last digit only. The mismatch drops the first entry too, which
        // is why the code is typed twice again below.
        typeCode(*vm, QStringLiteral("5670"));
        QCOMPARE(vm->message(), ProfileTexts::pinMismatch());
        QCOMPARE(vm->title(), ProfileTexts::newTitle());
        QCOMPARE(m_server->count("POST", "/v1/account/profiles"), 0);

        typeCode(*vm, QStringLiteral("5678"));
        typeCode(*vm, QStringLiteral("5678"));
        QVERIFY(vm->isBusy());
        // Ignored because the save is running: one POST is counted and the server ends up with
        // 5678, not without a PIN.
        vm->removePinCode();
        // From 3 to 2: only the PIN screen closes and the list stays open, unlike after a switch.
        QTRY_COMPARE(m_coordinator->depth(), 2);
        QCOMPARE(m_server->count("POST", "/v1/account/profiles"), 1);
        QCOMPARE(serverPin(m_child), std::optional<QString>(QStringLiteral("5678")));
        // The rest of the profile went back as the server had it.
        for (const ProfileDto &dto : serverProfiles())
            if (dto.id == m_child) {
                QCOMPARE(dto.name, QStringLiteral("Маша"));
                QCOMPARE(dto.isChild, std::optional<bool>(true));
                QCOMPARE(dto.parentLockMpaaRating, std::optional<MpaaRating>(MpaaRating::PG));
                QCOMPARE(dto.iconAvatar, std::optional<QString>(QStringLiteral("avatar5")));
            }
        QVERIFY(log.neverMentions(QStringLiteral("5678")));
        QVERIFY(log.neverMentions(QStringLiteral("5670")));
    }

    void removePin()
    {
        signInAs(m_adult);
        auto vm = pinScreen(setNewRoute());
        vm->removePinCode();
        QVERIFY(vm->isBusy());
        QTRY_COMPARE(m_coordinator->depth(), 2);
        // Empty means the profile is still there without a PIN; a lost profile would give the
        // helper's text.
        QCOMPARE(serverPin(m_child), std::optional<QString>());
        // The profile list shows it at once.
        m_coordinator->popToRoot();
        auto list = profilesScreen();
        const int child = rowOf(*list, m_child);
        QVERIFY(!list->profiles()->data(list->profiles()->index(child), ProfileListModel::HasPinCodeRole).toBool());

        // Without a code there is nothing to remove; a new one can be set.
        m_coordinator->popToRoot();
        auto again = pinScreen(setNewRoute());
        QVERIFY(!again->canRemove());
    }

    // The current profile's own code: the session follows what was saved.
    void savingTheCurrentProfileUpdatesTheSession()
    {
        // The child is both signed in and the profile being edited, so a save must also change the
        // PIN held in m_userInfo.
        signInAs(m_child);
        auto vm = pinScreen(setNewRoute());
        typeCode(*vm, QStringLiteral("4321"));
        typeCode(*vm, QStringLiteral("4321"));
        QTRY_COMPARE(m_userInfo->pinCode(), std::optional<QString>(QStringLiteral("4321")));
        m_coordinator->popToRoot();
        auto removal = pinScreen(setNewRoute());
        removal->removePinCode();
        // Removal has to reach the session as an empty optional, not as an empty string, for this
        // comparison to hold.
        QTRY_COMPARE(m_userInfo->pinCode(), std::optional<QString>());
        QVERIFY(!m_userInfo->hasPinCode());
    }

    void saveNotDeliveredChangesNothing_data()
    {
        // Setting and removing post to the same endpoint but show different messages, so one body
        // covers both.
        QTest::addColumn<bool>("remove");
        QTest::newRow("set") << false;
        QTest::newRow("remove") << true;
    }

    void saveNotDeliveredChangesNothing()
    {
        QFETCH(bool, remove);
        signInAs(m_child);
        auto vm = pinScreen(setNewRoute());
        // Scripts are matched by method as well: loading the profiles is a GET on this same path
        // and is not affected.
        m_server->on("POST", "/v1/account/profiles", failure(500));
        if (remove) {
            vm->removePinCode();
        } else {
            typeCode(*vm, QStringLiteral("9999"));
            typeCode(*vm, QStringLiteral("9999"));
        }
        QTRY_VERIFY(!vm->isBusy());
        QCOMPARE(vm->message(), remove ? ProfileTexts::removeFailed() : ProfileTexts::saveFailed());
        QCOMPARE(m_userInfo->pinCode(), std::optional<QString>(secret));
        QCOMPARE(m_coordinator->depth(), 3);
        // The script is removed before the stored PIN is read back, so the answer comes from the
        // demo back end.
        m_server->clearScripts();
        QCOMPARE(serverPin(m_child), std::optional<QString>(secret));
    }

    void reminderCallsAndWaits()
    {
        signInAs(m_child);
        auto vm = pinScreen(checkRoute());
        QVERIFY(vm->canRemind());
        QVERIFY(!vm->canRemove());
        vm->remind();
        QVERIFY(vm->isBusy());
        // Pressed again while the call is being requested; the count of 1 below shows that it was
        // dropped.
        vm->remind();
        QTRY_COMPARE(vm->viewState(), PinCodeViewState::Reminder);
        // The profile id stands in this path in upper case and without braces. The count is taken
        // by path, so the text must match.
        const std::string sendPin =
            "/v1/account/profiles/" + m_child.toString(QUuid::WithoutBraces).toUpper().toStdString() + "/send-pin/phone";
        QCOMPARE(m_server->count("POST", sendPin), 1);
        QCOMPARE(vm->description(), ProfileTexts::reminderText());
        // The wait is 60 seconds. One second of slack allows for the time that passed since the
        // call was made.
        QVERIFY(vm->secondsLeft() >= 59);
        QVERIFY(!vm->canRemind());
        // This press comes during the wait rather than during a request, and it is dropped as
        // well.
        vm->remind();
        QCOMPARE(m_server->count("POST", sendPin), 1);

        // Past the wait another call may be asked for.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // A fixed clock 61 seconds ahead, one past the 60 second wait. The next tick reads it and
        // allows a new call, so the test does not wait a minute.
        vm->countdown().setClock([now] { return now.addSecs(61); });
        QTRY_VERIFY(vm->canRemind());

        // The code heard on the phone goes on to the next profile like a check.
        typeCode(*vm, secret);
        // Typing works in the Reminder state as in Check: the right code switches to the adult and
        // closes both screens, from depth 3 to 1.
        QTRY_COMPARE(m_userInfo->profileId(), m_adult);
        QCOMPARE(m_coordinator->depth(), 1);
    }

    void reminderNotDelivered()
    {
        signInAs(m_child);
        auto vm = pinScreen(checkRoute());
        m_server->on("POST",
                     "/v1/account/profiles/" + m_child.toString(QUuid::WithoutBraces).toUpper().toStdString()
                         + "/send-pin/phone",
                     failure(500));
        vm->remind();
        QTRY_VERIFY(!vm->isBusy());
        QCOMPARE(vm->message(), ProfileTexts::callFailed());
        QCOMPARE(vm->viewState(), PinCodeViewState::Check);
        // A failed call does not start the wait, so it can be asked for again at once.
        QCOMPARE(vm->secondsLeft(), 0);
        QVERIFY(vm->canRemind());
    }

    // A reminder route shown from its own call time counts down from it.
    void reminderRouteCountsFromLastCall()
    {
        signInAs(m_child);
        const QDateTime called = QDateTime::currentDateTimeUtc().addSecs(-50);
        auto vm = pinScreen(
            QuenviaRoute::profilePinCodeView(m_child, m_adult, called, PinCodeViewState::Reminder, {}));
        // 60 seconds less the 50 already gone leaves 10, or 9 if a second boundary passes while
        // the screen loads.
        QVERIFY(vm->secondsLeft() <= 10 && vm->secondsLeft() >= 9);
        QVERIFY(!vm->canRemind());
        // The countdown must stop with the screen, or it would go on ticking while hidden.
        vm->disappear();
        QVERIFY(!vm->countdown().isRunning());
    }

    void loadFailureShowsTheErrorView()
    {
        signInAs(m_adult);
        // Both view models load from this request, so one script fails them both. It is set after
        // signInAs(), which needs the real list.
        m_server->on("GET", "/v1/account/profiles", failure(500));
        ProfilePinCodeViewModel pin;
        pin.setCheckProfileId(m_child.toString());
        pin.loadData();
        QTRY_COMPARE(pin.state(), Status::Failed);
        // Without a loaded profile there is no PIN to compare with, so the keypad takes no digits.
        pin.typeDigit(1);
        QCOMPARE(pin.enteredCount(), 0);
        ProfilesViewModel list;
        list.setUserInfo(m_userInfo.get());
        list.loadData();
        QTRY_COMPARE(list.state(), Status::Failed);
        list.retry();
        // Right after retry() the state is Idle, not Failed.
        QCOMPARE(list.state(), Status::Idle);
    }

    // Leaving the screen with a request in flight is clean.
    void screenClosedWhileSaving()
    {
        signInAs(m_adult);
        auto vm = pinScreen(setNewRoute());
        vm->removePinCode();
        // Destroys the view model while its save is still in flight, so the reply arrives with no
        // screen to handle it.
        vm.reset();
        // Gives the reply time to come in. The depth of 3 then shows that nothing closed a route
        // on behalf of the destroyed screen.
        QTest::qWait(300);
        QCOMPARE(m_coordinator->depth(), 3);
    }
};

// Runs the tests under a QCoreApplication: the requests and timers need an event loop, but no
// window is involved. The moc file is included below because the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(TstProfileViewModels)
#include "tst_profileviewmodels.moc"
