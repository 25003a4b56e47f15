/*
 * Drives a ContentController against an AppViewModel that has loaded from a fake backend, and
 * checks the tabs on show, the selection, the current user and the alert. The tests that need a
 * view model get it from loadedViewModel, which returns after waiting for the load and, if asked,
 * for the picker's choice. They pass it to the controller as a raw pointer, so the view model is
 * declared first and outlives the controller. Changes then go in through the controller's UserInfo
 * or through the shared AlertCenter, and are read back from the controller and the view model.
 */
#include "services/AlertCenter.h"
#include "viewmodels/shell/ContentController.h"

#include "FakeAppCalls.h"

#include <QCoroTimer>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <thread>

using namespace quenvia;
using namespace std::chrono_literals;

namespace {

ProfileModel profileModel(const QString &name, bool isChild, std::optional<MpaaRating> rating = std::nullopt,
                          std::optional<QString> pin = std::nullopt)
{
    // Each call makes a fresh random id, so two profiles with the same name are still different. A
    // test that compares ids has to keep the model it built.
    return ProfileModel(QUuid::createUuid(), name, std::nullopt, isChild, rating, pin, false);
}

ProfileDto profileDto(const ProfileModel &model)
{
    // The id is carried over unchanged, which lets a test compare the controller's profile id with
    // the model it passed in.
    return ProfileDto{model.id, model.name, model.iconAvatar, model.isChild, model.parentLockMpaaRating, model.pinCode};
}

} // namespace

class ContentRootTest : public QObject
{
    Q_OBJECT

    // A root view model that went through the load and, when given, the picker's choice.
    std::unique_ptr<AppViewModel> loadedViewModel(const QList<ProfileModel> &profiles, int chosen,
                                                  std::shared_ptr<test::FakeAppCalls> *loaderOut = nullptr)
    {
        auto loader = std::make_shared<test::FakeAppCalls>();
        loader->sectionUris = {QStringLiteral("tv")};
        loader->delay = {};
        for (const ProfileModel &profile : profiles)
            loader->profiles.push_back(profileDto(profile));
        // An empty profile list stands for a signed-out user here; noHandOverWhenSignedOut depends
        // on that.
        loader->authorized = !loader->profiles.empty();
        auto viewModel = std::make_unique<AppViewModel>(test::appCalls(loader));
        viewModel->loadData();
        // QTRY_COMPARE leaves the enclosing function with a plain return on failure, which does
        // not compile in a function that returns a pointer. The lambda returns void and takes that
        // return instead, so after a timeout the helper still goes on to its own return.
        [&] { QTRY_COMPARE(viewModel->state(), ViewModelStatus::Loaded); }();
        // chosen is an index into profiles; a negative value leaves the picker unanswered.
        if (chosen >= 0) {
            viewModel->selectProfile(chosen);
            [&] { QTRY_COMPARE(viewModel->screenState(), AppViewModel::ScreenState::Content); }();
        }
        // The fake stays shared with the view model, so the test can read the profile switches it
        // records later on.
        if (loaderOut)
            *loaderOut = loader;
        return viewModel;
    }

private Q_SLOTS:
    void tabPresence_data()
    {
        QTest::addColumn<bool>("isChild");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<QList<Selection>>("tabs");
        using S = Selection;
        QTest::newRow("adult with TV") << false << true
                                       << QList{S::Home, S::Movies, S::Serials, S::Tv, S::Kids, S::My, S::Search};
        QTest::newRow("adult without TV") << false << false
                                          << QList{S::Home, S::Movies, S::Serials, S::Kids, S::My, S::Search};
        // A child gets the same three tabs with or without TV. The tv flag matters for an adult
        // alone, who has seven tabs with it and six without.
        QTest::newRow("child with TV") << true << true << QList{S::Kids, S::My, S::Search};
        QTest::newRow("child without TV") << true << false << QList{S::Kids, S::My, S::Search};
    }

    void tabPresence()
    {
        QFETCH(bool, isChild);
        QFETCH(bool, tv);
        QFETCH(QList<Selection>, tabs);
        QCOMPARE(ContentController::presentTabs(isChild, tv), tabs);
    }

    // A selection whose tab goes away moves to the first tab on show.
    void selectionFollowsTheTabs()
    {
        auto viewModel = loadedViewModel({}, -1);
        ContentController controller;
        controller.setAppViewModel(viewModel.get());
        // Seven is the full adult set: the fake's sections include "tv", and the user is not a
        // child before any profile is set.
        QCOMPARE(controller.tabs().size(), 7);
        controller.setSelection(Selection::Tv);
        QCOMPARE(controller.selection(), Selection::Tv);

        // The spy starts after the move to Tv, so the count below covers the change of profile and
        // not the test's own selection.
        QSignalSpy selectionChanges(&controller, &ContentController::selectionChanged);
        // Setting the profile on UserInfo is enough to change the tabs. Tv is not among Kids, My
        // and Search, so the selection falls to the first of them, Kids, with a single signal.
        controller.userInfo()->setProfile(profileModel(QStringLiteral("Маша"), true));
        QCOMPARE(controller.tabs(), (QList{Selection::Kids, Selection::My, Selection::Search}));
        QCOMPARE(controller.selection(), Selection::Kids);
        QCOMPARE(selectionChanges.count(), 1);

        // A tab that is not on show cannot be selected.
        controller.setSelection(Selection::Home);
        QCOMPARE(controller.selection(), Selection::Kids);
        controller.setSelection(Selection::Search);
        QCOMPARE(controller.selection(), Selection::Search);

        // Back to an adult: the selection stays where it is.
        controller.userInfo()->setProfile(profileModel(QStringLiteral("Папа"), false));
        QCOMPARE(controller.tabs().size(), 7);
        QCOMPARE(controller.selection(), Selection::Search);
    }

    void handOverOfTheChosenProfile()
    {
        // The two profiles differ in every field checked below, so a hand-over of the wrong one,
        // or of index 0 by default, would be noticed.
        const QList<ProfileModel> profiles{profileModel(QStringLiteral("Папа"), false),
                                           profileModel(QStringLiteral("Маша"), true, MpaaRating::PG, QStringLiteral("0000"))};
        std::shared_ptr<test::FakeAppCalls> loader;
        auto viewModel = loadedViewModel(profiles, 1, &loader);
        ContentController controller;
        controller.setAppViewModel(viewModel.get());

        controller.appear();
        UserInfo *user = controller.userInfo();
        QVERIFY(user->isAuth());
        QCOMPARE(user->profileId(), profiles[1].id);
        QCOMPARE(user->name(), QStringLiteral("Маша"));
        QVERIFY(user->isChild());
        QCOMPARE(user->parentLockMpaaRating(), std::optional(MpaaRating::PG));
        QVERIFY(user->hasPinCode());
        QCOMPARE(controller.selection(), Selection::Kids);
        // The picker's switch was confirmed before the content root showed; it is not asked again.
        QCOMPARE(loader->switches, QList{profiles[1].id});

        // Later the user switches to another profile; the content root showing
        // again must not bring back the one chosen in the picker.
        user->setProfile(profiles[0]);
        controller.appear();
        QCOMPARE(user->profileId(), profiles[0].id);
        QVERIFY(!user->isChild());
        // setProfile on UserInfo changes the local user without asking the backend for a switch,
        // so the picker's request is still the only one recorded.
        QCOMPARE(loader->switches.size(), 1);
    }

    void noHandOverWhenSignedOut()
    {
        std::shared_ptr<test::FakeAppCalls> loader;
        auto viewModel = loadedViewModel({}, -1, &loader);
        ContentController controller;
        controller.setAppViewModel(viewModel.get());
        // A signed-out user has an id too, so the check is that appear() leaves this id alone, not
        // that it is null.
        const QUuid before = controller.userInfo()->profileId();
        controller.appear();
        QVERIFY(!controller.userInfo()->isAuth());
        QCOMPARE(controller.userInfo()->profileId(), before);
        QCOMPARE(controller.selection(), Selection::Home);
        QVERIFY(loader->switches.isEmpty());
    }

    void currentUser()
    {
        UserInfo user;
        QVERIFY(!user.isAuth());
        QVERIFY(!user.profileId().isNull());

        const QDateTime until = QDateTime::currentDateTimeUtc().addSecs(600);
        // The date is set before both profiles to show that it belongs to the user and not to a
        // profile: it survives two calls of setProfile and goes away in clear().
        user.setCheckSubscriptionStatusUntilDate(until);
        user.setProfile(profileModel(QStringLiteral("A"), false, MpaaRating::R, QStringLiteral("1111")));
        QVERIFY(user.hasPinCode());
        // B has neither a rating nor a PIN, so the R and "1111" of A must be replaced by nothing
        // rather than kept.
        user.setProfile(profileModel(QStringLiteral("B"), true));
        QVERIFY(!user.hasPinCode());
        QVERIFY(user.isChild());
        QVERIFY(!user.parentLockMpaaRating());
        QVERIFY(user.isAuth());
        QCOMPARE(user.checkSubscriptionStatusUntilDate(), std::optional(until));

        user.clear();
        const QUuid first = user.profileId();
        // Two clears in a row show that clear() itself makes a new id each time, and does not
        // return to a fixed signed-out one.
        user.clear();
        QVERIFY(user.profileId() != first);
        QVERIFY(!user.isAuth());
        QCOMPARE(user.name(), QString());
        QVERIFY(!user.isChild());
        QVERIFY(!user.checkSubscriptionStatusUntilDate());
    }

    void alert()
    {
        auto viewModel = loadedViewModel({}, -1);
        ContentController controller;
        controller.setAppViewModel(viewModel.get());
        // The steps below share this one instance and build on each other: the message kept by the
        // first notice is the one shown with the title "Готово" later. Reordering them changes the
        // expected values.
        AlertCenter &center = AlertCenter::instance();
        const QString title = QStringLiteral("title");
        const QString message = QStringLiteral("message");

        // Nothing shown without a title, but the message is kept.
        center.post(QVariantMap{{message, QStringLiteral("Код отправлен")}});
        QVERIFY(!controller.showAlert());
        QCOMPARE(viewModel->alertMessage(), std::optional<QString>(QStringLiteral("Код отправлен")));
        // An empty title counts as no title.
        center.post(QVariantMap{{title, QString()}});
        QVERIFY(!controller.showAlert());

        // A notice with a number in it is ignored as a whole.
        center.post(QVariantMap{{title, QStringLiteral("Ошибка")}, {message, 42}});
        QVERIFY(!controller.showAlert());
        QCOMPARE(viewModel->alertTitle(), QString());

        // A titled notice without a message shows the kept message.
        center.post(QVariantMap{{title, QStringLiteral("Готово")}});
        QVERIFY(controller.showAlert());
        QCOMPARE(viewModel->alertTitle(), QStringLiteral("Готово"));
        QCOMPARE(viewModel->alertMessage(), std::optional<QString>(QStringLiteral("Код отправлен")));

        // Dismissed, then a message alone shows the alert again with the earlier title.
        controller.setShowAlert(false);
        center.post(QStringLiteral("Подписка"), QStringLiteral("Оформлена"));
        QVERIFY(controller.showAlert());
        controller.setShowAlert(false);
        center.post(QVariantMap{{message, QStringLiteral("Продлена")}});
        QVERIFY(controller.showAlert());
        QCOMPARE(viewModel->alertTitle(), QStringLiteral("Подписка"));
        QCOMPARE(viewModel->alertMessage(), std::optional<QString>(QStringLiteral("Продлена")));

        // Posted from another thread, it arrives on the main thread.
        controller.setShowAlert(false);
        std::thread([&center] { center.post(QStringLiteral("Из потока"), QStringLiteral("сообщение")); }).join();
        // The thread has already been joined, but the notice still needs the main thread's event
        // loop to arrive. QTRY_VERIFY runs that loop while it waits; a plain QVERIFY could look
        // too early.
        QTRY_VERIFY(controller.showAlert());
        QCOMPARE(viewModel->alertTitle(), QStringLiteral("Из потока"));
    }
};

// The guiless main supplies the QCoreApplication whose event loop the waits above need. The moc
// include has to follow, since the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(ContentRootTest)
#include "tst_contentroot.moc"
