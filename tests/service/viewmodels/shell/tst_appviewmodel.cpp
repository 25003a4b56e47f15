/*
 * Tests the start-up load and the profile picker of AppViewModel, with scripted calls in place of
 * the network. A load asks for the sections, then whether the user is signed in, then for the
 * profiles; a signed-out user or an empty profile list leads to the content screen, otherwise the
 * picker stays. The ScriptedLoader is shared with the view model, so a test can change its answers
 * between two loads and read the recorded calls afterwards. Loads and profile switches finish in
 * the event loop, so the tests wait for a state before they check the result.
 */
#include "viewmodels/shell/AppViewModel.h"

#include "FakeAppCalls.h"

#include <QCoroTimer>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <stdexcept>

using namespace quenvia;
using namespace std::chrono_literals;
using State = ViewModelStatus::Status;
using Screen = AppViewModel::ScreenState;

namespace {

using ScriptedLoader = test::FakeAppCalls;

// Every call makes a new random id, so the tests compare with the id kept in loader->profiles and
// not with a constant.
ProfileDto profile(const QString &name, std::optional<bool> isChild = std::nullopt,
                   std::optional<MpaaRating> rating = std::nullopt, std::optional<QString> pin = std::nullopt)
{
    return ProfileDto{QUuid::createUuid(), name, QStringLiteral("avatar"), isChild, rating, pin};
}

// Returns at once if the state is already Loaded or Failed, so after a load started outside Idle
// it does not wait for that load. On a timeout only this helper returns; the failure is recorded
// and the calling test goes on.
void waitUntilSettled(AppViewModel &viewModel)
{
    QTRY_VERIFY(viewModel.state() == State::Loaded || viewModel.state() == State::Failed);
}

} // namespace

class AppViewModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initialState()
    {
        auto loader = std::make_shared<ScriptedLoader>();
        AppViewModel viewModel(test::appCalls(loader));
        QCOMPARE(viewModel.state(), State::Idle);
        QCOMPARE(viewModel.screenState(), Screen::Profiles);
        QVERIFY(!viewModel.hasSelectedProfile());
        QVERIFY(!viewModel.isShowMainSectionTv());
        QCOMPARE(viewModel.alertTitle(), QString());
        QVERIFY(!viewModel.alertMessage());
        // Building the view model asks for nothing; the first call comes with loadData.
        QVERIFY(loader->calls.isEmpty());
    }

    void outcomes_data()
    {
        QTest::addColumn<bool>("sectionsFail");
        QTest::addColumn<QStringList>("uris");
        QTest::addColumn<bool>("authorized");
        QTest::addColumn<bool>("profilesFail");
        QTest::addColumn<int>("profileCount");
        QTest::addColumn<State>("state");
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<QStringList>("calls");

        // "tv" stands in the list twice, to show that the flag is announced once and not once per
        // section.
        const QStringList withTv{QStringLiteral("main"), QStringLiteral("tv"), QStringLiteral("tv")};
        const QStringList noTv{QStringLiteral("main"), QStringLiteral("movies")};
        QTest::newRow("signed out") << false << withTv << false << false << 0 << State::Loaded << Screen::Content
                                    << true << QStringList{"sections", "isAuthorized"};
        QTest::newRow("one profile") << false << noTv << true << false << 1 << State::Loaded << Screen::Profiles
                                     << false << QStringList{"sections", "isAuthorized", "profiles"};
        QTest::newRow("several profiles") << false << withTv << true << false << 3 << State::Loaded
                                          << Screen::Profiles << true
                                          << QStringList{"sections", "isAuthorized", "profiles"};
        // A signed-in user without a single profile is signed out: the load ends with "logout",
        // and the content is shown as for a signed-out user.
        QTest::newRow("empty list signs out") << false << noTv << true << false << 0 << State::Loaded
                                              << Screen::Content << false
                                              << QStringList{"sections", "isAuthorized", "profiles", "logout"};
        // The load stops at its first failed step: nothing is asked after the sections, and their
        // "tv" entry has no effect.
        QTest::newRow("sections fail") << true << withTv << true << false << 1 << State::Failed << Screen::Profiles
                                       << false << QStringList{"sections"};
        // The sections were taken in before the profiles failed, so the TV flag is set although
        // the load as a whole fails.
        QTest::newRow("profiles fail") << false << withTv << true << true << 1 << State::Failed << Screen::Profiles
                                       << true << QStringList{"sections", "isAuthorized", "profiles"};
    }

    void outcomes()
    {
        QFETCH(bool, sectionsFail);
        QFETCH(QStringList, uris);
        QFETCH(bool, authorized);
        QFETCH(bool, profilesFail);
        QFETCH(int, profileCount);
        QFETCH(State, state);
        QFETCH(Screen, screen);
        QFETCH(bool, tv);
        QFETCH(QStringList, calls);

        auto loader = std::make_shared<ScriptedLoader>();
        loader->sectionsFail = sectionsFail;
        loader->sectionUris = uris;
        loader->authorized = authorized;
        loader->profilesFail = profilesFail;
        for (int i = 0; i < profileCount; ++i)
            loader->profiles.push_back(profile(QStringLiteral("P%1").arg(i)));

        // Registered before the load and only for the rows that log it, because an ignored message
        // that never arrives fails the test. The sections come first, so their failure hides one
        // of the profiles.
        if (sectionsFail)
            QTest::ignoreMessage(QtInfoMsg, "Error when load sections");
        else if (authorized && profilesFail)
            QTest::ignoreMessage(QtInfoMsg, "Error when load profiles");

        AppViewModel viewModel(test::appCalls(loader));
        QSignalSpy stateChanges(&viewModel, &AppViewModel::stateChanged);
        QSignalSpy screenChanges(&viewModel, &AppViewModel::screenStateChanged);
        QSignalSpy tvChanges(&viewModel, &AppViewModel::isShowMainSectionTvChanged);
        viewModel.loadData();
        // The load runs in the background: loading first.
        QCOMPARE(viewModel.state(), State::Loading);
        waitUntilSettled(viewModel);
        // Each notification once per change: loading, then the outcome; the tab
        // once however many sections are "tv".
        QCOMPARE(stateChanges.count(), 2);
        // The view model starts on the picker, so only a move to the content counts as a change.
        QCOMPARE(screenChanges.count(), screen == Screen::Content ? 1 : 0);
        QCOMPARE(tvChanges.count(), tv ? 1 : 0);

        QCOMPARE(viewModel.state(), state);
        QCOMPARE(viewModel.screenState(), screen);
        QCOMPARE(viewModel.isShowMainSectionTv(), tv);
        QCOMPARE(loader->calls, calls);
        QVERIFY(!viewModel.hasSelectedProfile());
        if (state == State::Failed) {
            QVERIFY(viewModel.loadState().error());
            // The loader does have a profile in both failing rows; a failed load must not show it.
            QVERIFY(viewModel.profiles().isEmpty());
        } else if (screen == Screen::Profiles) {
            QCOMPARE(viewModel.profiles().size(), profileCount);
            for (int i = 0; i < profileCount; ++i)
                QCOMPARE(viewModel.profiles().at(i).name, QStringLiteral("P%1").arg(i));
        } else {
            QVERIFY(viewModel.profiles().isEmpty());
        }
    }

    // The retry goes back to idle; the next load asks for the sections again first.
    void retryRunsTheWholeLoadAgain()
    {
        auto loader = std::make_shared<ScriptedLoader>();
        loader->authorized = true;
        loader->profilesFail = true;
        loader->sectionUris = {QStringLiteral("tv")};
        loader->profiles.push_back(profile(QStringLiteral("Anna")));
        AppViewModel viewModel(test::appCalls(loader));

        QTest::ignoreMessage(QtInfoMsg, "Error when load profiles");
        viewModel.loadData();
        waitUntilSettled(viewModel);
        QCOMPARE(viewModel.state(), State::Failed);
        QVERIFY(viewModel.isShowMainSectionTv());

        viewModel.retry();
        // retry only goes back to Idle and sends nothing, so the section count is still 1 until
        // loadData is called.
        QCOMPARE(viewModel.state(), State::Idle);
        QCOMPARE(loader->sectionCalls, 1);

        // The TV flag is never set back, even when the sections no longer have TV.
        loader->profilesFail = false;
        loader->sectionUris = {QStringLiteral("main")};
        viewModel.loadData();
        QCOMPARE(viewModel.state(), State::Loading);
        waitUntilSettled(viewModel);
        QCOMPARE(viewModel.state(), State::Loaded);
        QCOMPARE(loader->sectionCalls, 2);
        QCOMPARE(loader->profileCalls, 2);
        // The first load recorded three calls. Skipping them leaves those of the second, which
        // starts from the sections again and does not resume at the failed step.
        QCOMPARE(loader->calls.mid(3), (QStringList{"sections", "isAuthorized", "profiles"}));
        QVERIFY(viewModel.isShowMainSectionTv());
        QCOMPARE(viewModel.profiles().size(), 1);
    }

    // A load started in another state keeps that state until its end.
    void loadOutsideIdleKeepsTheState()
    {
        auto loader = std::make_shared<ScriptedLoader>();
        loader->sectionsFail = true;
        AppViewModel viewModel(test::appCalls(loader));
        QTest::ignoreMessage(QtInfoMsg, "Error when load sections");
        viewModel.loadData();
        waitUntilSettled(viewModel);

        loader->sectionsFail = false;
        QSignalSpy stateChanges(&viewModel, &AppViewModel::stateChanged);
        viewModel.loadData();
        // Failed is not Idle, so there is no Loading step: the state stays as it is and changes
        // only with the outcome.
        QCOMPARE(viewModel.state(), State::Failed);
        QCOMPARE(stateChanges.count(), 0);
        // The state is still Failed from the first load, so this returns at once; the line after
        // it is what waits for the second load.
        waitUntilSettled(viewModel);
        QTRY_COMPARE(viewModel.state(), State::Loaded);
        QCOMPARE(loader->sectionCalls, 2);
    }

    // A second load while one runs: the older answer, arriving last, is dropped.
    void laterLoadSupersedesTheRunningOne()
    {
        auto loader = std::make_shared<ScriptedLoader>();
        loader->authorized = true;
        loader->profiles = {profile(QStringLiteral("A"))};
        // The first load gets the slow answer and, by the next line, also the failing one. If it
        // were accepted late, the state would turn from Loaded to Failed.
        loader->sectionDelays = {200ms, 1ms};
        loader->failFirstSections = 1;
        AppViewModel viewModel(test::appCalls(loader));
        viewModel.loadData();
        viewModel.loadData();
        QTRY_COMPARE(viewModel.state(), State::Loaded);
        // Attached only after the second load has finished, so any change counted here could come
        // only from the older one. The 300 ms wait outlasts its 200 ms delay.
        QSignalSpy stateChanges(&viewModel, &AppViewModel::stateChanged);
        QTest::qWait(300);
        QCOMPARE(loader->sectionCalls, 2);
        QCOMPARE(stateChanges.count(), 0);
        QCOMPARE(viewModel.state(), State::Loaded);
        QCOMPARE(viewModel.profiles().size(), 1);
        // The older load stopped at its sections: it never asked for profiles.
        QCOMPARE(loader->profileCalls, 1);
    }

    // The requests belong to the view model; once it is gone nothing goes on.
    void requestsAreOwnedByTheViewModel()
    {
        auto loader = std::make_shared<ScriptedLoader>();
        loader->authorized = true;
        loader->profiles = {profile(QStringLiteral("A"))};
        auto viewModel = std::make_unique<AppViewModel>(test::appCalls(loader));
        viewModel->loadData();
        waitUntilSettled(*viewModel);
        // Two entries, one for the sections and one for the profiles, both with the view model as
        // owner.
        QCOMPARE(loader->owners, (QList<QObject *>{viewModel.get(), viewModel.get()}));

        // The 100 ms entry is meant for the second request for sections: the view model is
        // destroyed about 20 ms into that wait.
        loader->sectionDelays = {1ms, 100ms};
        viewModel->loadData();
        QTest::qWait(20);
        viewModel.reset();
        QTest::qWait(200);
        // The second load had asked for its sections, but nothing followed them: the profile count
        // is still the one from the first load.
        QCOMPARE(loader->sectionCalls, 2);
        QCOMPARE(loader->profileCalls, 1);
    }

    void profilesBecomeModels()
    {
        auto loader = std::make_shared<ScriptedLoader>();
        loader->authorized = true;
        // The four profiles cover the cases that matter: a rating without the child flag, a child
        // with a rating, a child without one, and an adult with neither.
        loader->profiles = {profile(QStringLiteral("Папа"), std::nullopt, MpaaRating::R, QStringLiteral("1234")),
                            profile(QStringLiteral("Маша"), true, MpaaRating::PG13),
                            profile(QStringLiteral("Ваня"), true), profile(QStringLiteral("Мама"), false)};
        AppViewModel viewModel(test::appCalls(loader));
        viewModel.loadData();
        waitUntilSettled(viewModel);

        const QList<ProfileModel> models = viewModel.profiles();
        QCOMPARE(models.size(), 4);
        QCOMPARE(models[0].id, loader->profiles[0].id);
        // No child flag in the answer counts as an adult.
        QVERIFY(!models[0].isChild);
        QCOMPARE(models[0].pinCode, std::optional<QString>(QStringLiteral("1234")));
        QCOMPARE(models[0].iconAvatar, std::optional<QString>(QStringLiteral("avatar")));
        QVERIFY(models[1].isChild);
        for (const ProfileModel &model : models)
            QVERIFY(!model.canEdit);

        // The picker's cards: the age label only on a child's profile with a rating.
        const QVariantList cards = viewModel.profileCards();
        QCOMPARE(cards.size(), 4);
        // PG13 becomes "12+" on the second card. The first profile has a rating too but is not a
        // child's, so its label stays empty.
        const QStringList descriptions{QString(), QStringLiteral("12+"), QString(), QString()};
        for (int i = 0; i < 4; ++i) {
            const QVariantMap card = cards[i].toMap();
            QCOMPARE(card.value(QStringLiteral("name")).toString(), models[i].name);
            QCOMPARE(card.value(QStringLiteral("isChild")).toBool(), models[i].isChild);
            QCOMPARE(card.value(QStringLiteral("description")).toString(), descriptions[i]);
        }
    }

    // The picker's choice: the profile first, then the content root.
    void selectingAProfile()
    {
        auto loader = std::make_shared<ScriptedLoader>();
        loader->authorized = true;
        loader->profiles = {profile(QStringLiteral("A")), profile(QStringLiteral("B"))};
        AppViewModel viewModel(test::appCalls(loader));
        viewModel.loadData();
        waitUntilSettled(viewModel);

        QStringList order;
        connect(&viewModel, &AppViewModel::selectedProfileChanged, this, [&] { order << QStringLiteral("profile"); });
        connect(&viewModel, &AppViewModel::screenStateChanged, this, [&] {
            order << QStringLiteral("screen");
            // Whoever reacts to the screen change can rely on the profile being set already.
            QVERIFY(viewModel.hasSelectedProfile());
        });
        // There are two profiles, so index 5 is out of range and is ignored.
        viewModel.selectProfile(5);
        QVERIFY(order.isEmpty());
        viewModel.selectProfile(1);
        // Nothing changes before the service has taken the switch.
        QVERIFY(order.isEmpty());
        QVERIFY(viewModel.isSwitching());
        QTRY_COMPARE(order, (QStringList{"profile", "screen"}));
        // A single switch was sent, for index 1; the out-of-range choice sent none.
        QCOMPARE(loader->switches, QList{loader->profiles[1].id});
        QCOMPARE(viewModel.selectedProfile()->id, loader->profiles[1].id);
        QCOMPARE(viewModel.screenState(), Screen::Content);
    }

    // The lock of a child's profile with a PIN code survives a restart: the
    // picker asks for the code when the stored token names that profile.
    void pickerLock_data()
    {
        // A lock needs a stored profile that is a child's and has a PIN. It then holds for every
        // other profile and not for the locked one itself, which gives true, false, true for index
        // 1.
        QTest::addColumn<int>("stored");     // index into the profiles, -1 none
        QTest::addColumn<QList<bool>>("needed");
        // Adult, child with PIN, child without PIN.
        QTest::newRow("token on the locked child") << 1 << QList<bool>{true, false, true};
        QTest::newRow("token on the adult") << 0 << QList<bool>{false, false, false};
        QTest::newRow("token on a child without PIN") << 2 << QList<bool>{false, false, false};
        QTest::newRow("no profile in the token") << -1 << QList<bool>{false, false, false};
    }

    void pickerLock()
    {
        QFETCH(int, stored);
        QFETCH(QList<bool>, needed);
        auto loader = std::make_shared<ScriptedLoader>();
        loader->authorized = true;
        loader->profiles = {profile(QStringLiteral("Андрей"), false),
                            profile(QStringLiteral("Маша"), true, MpaaRating::PG, QStringLiteral("1234")),
                            profile(QStringLiteral("Ваня"), true)};
        // For -1 the loader's stored profile is left as it was created.
        if (stored >= 0)
            loader->storedProfile = loader->profiles[size_t(stored)].id;
        AppViewModel viewModel(test::appCalls(loader));
        viewModel.loadData();
        waitUntilSettled(viewModel);

        for (int i = 0; i < 3; ++i)
            QCOMPARE(viewModel.pinCodeNeeded(i), needed[i]);
        // An index beyond the list needs no code, even while a lock is in force.
        QVERIFY(!viewModel.pinCodeNeeded(7));
        // The first entry is true only in the locked row, so the rest of the test runs for that
        // row alone; the others end after checking that no profile is named as locked.
        if (!needed[0]) {
            QVERIFY(viewModel.lockedProfileIdText().isEmpty());
            return;
        }
        QCOMPARE(viewModel.lockedProfileIdText(), loader->profiles[1].id.toString(QUuid::WithoutBraces));
        // The text names the locked profile first and then the one at the given index, here 0.
        QCOMPARE(viewModel.pinCodeDescription(0),
                 QStringLiteral("Профиль «Маша» защищен PIN-кодом. Введите его, чтобы перейти в профиль «Андрей»"));

        // Choosing another profile does nothing until the code was typed.
        viewModel.selectProfile(0);
        QVERIFY(!viewModel.hasSelectedProfile());
        QCOMPARE(viewModel.screenState(), Screen::Profiles);
        // The locked profile itself is free.
        AppViewModel again(test::appCalls(loader));
        again.loadData();
        waitUntilSettled(again);
        again.selectProfile(1);
        QTRY_VERIFY(again.hasSelectedProfile());
        QCOMPARE(again.selectedProfile()->id, loader->profiles[1].id);

        // Unlocking lifts the need for a code, and the choice of index 0 that was refused above
        // now goes through.
        viewModel.unlock();
        QVERIFY(!viewModel.pinCodeNeeded(0));
        viewModel.selectProfile(0);
        // The screen changes after the profile has been set, so once it shows the content the
        // selected profile can be read.
        QTRY_COMPARE(viewModel.screenState(), Screen::Content);
        QCOMPARE(viewModel.selectedProfile()->id, loader->profiles[0].id);
    }
};

QTEST_GUILESS_MAIN(AppViewModelTest)
#include "tst_appviewmodel.moc"
