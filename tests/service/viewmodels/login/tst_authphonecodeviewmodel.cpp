/*
 * Exercises the screen where the code is typed: the countdown to a new code, signing in, asking
 * again by another channel, and failures. A test usually has the demo back end issue a code with
 * askForCode(), builds the screen with shown(), and types the code that sentCode() reads back. The
 * last digit starts the sign-in by itself. Results show in the busy flag, the message, the user
 * info and the navigation depth, which is 4 with the code screen open and 1 after a sign-in. The
 * countdown reads m_now, which stands still until a test moves it.
 */
#include "LoginTestSupport.h"
#include "storage/TokenStore.h"

#include "api/AuthApiClient.h"
#include "services/AppServices.h"
#include "services/LoginCodes.h"
#include "viewmodels/common/ResendCountdown.h"
#include "viewmodels/login/AuthPhoneCodeViewModel.h"
#include "viewmodels/login/LoginTexts.h"

using namespace quenvia;
using namespace quenvia::test;
using namespace std::chrono_literals;
using Channel = AuthPhoneCodeViewModel::Channel;

namespace {

const QString phone = QString::fromLatin1(devserver::DemoBackend::kDemoPhone);

// Typing the fourth digit submits the code. Digits are ignored while a sign-in runs, so wait for
// the screen to be idle before typing another code.
void typeCode(AuthPhoneCodeViewModel &vm, const QString &digits)
{
    for (const QChar c : digits)
        vm.typeDigit(c.digitValue());
}

} // namespace

class TstAuthPhoneCodeViewModel : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoginPeer> m_peer;
    std::unique_ptr<AuthPhoneCodeViewModel> m_vm;
    // Set to the real time in init(), then moved by hand; waiting with qWait() does not advance
    // it.
    QDateTime m_now;

    LoginPeer &peer() { return *m_peer; }

    // The code screen over the start and phone screens, for a call made `secondsAgo` seconds ago.
    AuthPhoneCodeViewModel &shown(int secondsAgo = 0)
    {
        m_vm = std::make_unique<AuthPhoneCodeViewModel>();
        // The clock and the tick interval are in place before appear() starts the counting.
        m_vm->countdown().setClock([this] { return m_now; });
        // Short ticks keep the tests quick. They set how often the value is refreshed, while the
        // seconds come from the clock.
        m_vm->countdown().setTickInterval(20ms);
        m_vm->setCoordinator(&peer().coordinator);
        m_vm->setUserInfo(&peer().userInfo);
        m_vm->setPhone(phone);
        m_vm->setLastCallDate(m_now.addSecs(-secondsAgo));
        // With the movie route that openScreens() adds below, this makes a depth of 4. The code
        // route carries the same number and call time as the view model.
        peer().openScreens({QuenviaRoute::auth(), QuenviaRoute::authByPhone(),
                            QuenviaRoute::authCode(phone, m_now.addSecs(-secondsAgo))});
        m_vm->appear();
        return *m_vm;
    }

    // What the service sent by call.
    QString sentCode()
    {
        // Empty until the back end has issued a code, so call it after askForCode() or a finished
        // resend.
        const auto code = peer().demo().phoneCode(phone.toStdString());
        return code ? QString::fromStdString(*code) : QString();
    }

    void askForCode()
    {
        // waitFor() runs the event loop until the coroutine ends, so the code exists on return.
        // The request is then cleared so that tests count just what follows.
        QVERIFY(QCoro::waitFor(AuthApiClient().sendPhoneCode(phone)));
        peer().server.clearRequests();
    }

private Q_SLOTS:
    void init()
    {
        m_peer = std::make_unique<LoginPeer>();
        m_now = QDateTime::currentDateTimeUtc();
    }
    void cleanup()
    {
        // The view model goes first, since it was given pointers into the peer.
        m_vm.reset();
        m_peer.reset();
    }

    // Part seconds round up: after 500 ms, 59.5 s remain and show as 60; after 59001 ms, 0.999 s
    // shows as 1. Zero appears only when the full minute is over.
    void countdown_data()
    {
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<int>("secondsLeft");
        QTest::newRow("just called") << 0 << 60;
        QTest::newRow("half a second") << 500 << 60;
        QTest::newRow("one second") << 1000 << 59;
        QTest::newRow("last second") << 59001 << 1;
        QTest::newRow("a minute") << 60000 << 0;
        QTest::newRow("long ago") << 3600000 << 0;
        // A call time ahead of the clock, as after the clock was set back, is capped at 60 instead
        // of showing 65.
        QTest::newRow("in the future") << -5000 << 60;
    }

    void countdown()
    {
        QFETCH(int, elapsedMs);
        QFETCH(int, secondsLeft);
        const QDateTime now = QDateTime(QDate(2030, 3, 1), QTime(10, 0), Qt::UTC);
        ResendCountdown countdown;
        countdown.setClock([now] { return now; });
        // A negative elapsedMs puts the call after now, which the last row relies on.
        countdown.setLastCallDate(now.addMSecs(-elapsedMs));
        QCOMPARE(countdown.secondsLeft(), secondsLeft);
    }

    void countdownTicksOnlyWhileShownAndStopsAtZero()
    {
        // 57 of the 60 seconds have passed, so 3 are left.
        AuthPhoneCodeViewModel &vm = shown(57);
        QCOMPARE(vm.secondsLeft(), 3);
        QVERIFY(!vm.canResend());
        QVERIFY(vm.countdown().isRunning());

        vm.disappear();
        QVERIFY(!vm.countdown().isRunning());
        m_now = m_now.addSecs(1);
        // Room for about five ticks. The clock has moved on a second, so a countdown still running
        // would show 2.
        QTest::qWait(100);
        QCOMPARE(vm.secondsLeft(), 3);

        vm.appear();
        // appear() works the value out again at once: 58 seconds have passed, leaving 2.
        QCOMPARE(vm.secondsLeft(), 2);
        QSignalSpy canResend(&vm, &AuthPhoneCodeViewModel::canResendChanged);
        // Jumps well past the end, so the value must stop at 0 and not go below it.
        m_now = m_now.addSecs(5);
        QTRY_COMPARE(vm.secondsLeft(), 0);
        QVERIFY(vm.canResend());
        QVERIFY(canResend.count() >= 1);
        QVERIFY(!vm.countdown().isRunning());
    }

    void rightCodeSignsInAndClosesThreeScreens()
    {
        LogCapture log;
        askForCode();
        // Puts a call on record for the number, so that the check at the end can see the sign-in
        // remove it.
        AppServices::current().loginCodes->record(phone, {m_now, LoginCodes::Channel::Call});
        AuthPhoneCodeViewModel &vm = shown();
        const QString code = sentCode();
        // The screen submits on the last of four digits, so another length would make the steps
        // below meaningless.
        QCOMPARE(code.size(), 4);
        QSignalSpy signedIn(&vm, &LoginViewModelBase::signedIn);
        typeCode(vm, code);
        QVERIFY(vm.isBusy());
        // Digits typed while the sign-in runs change nothing.
        vm.typeDigit(1);
        // Had this gone through, the code would be one digit short in the comparison below.
        vm.deleteDigit();
        QCOMPARE(vm.code(), code);
        QTRY_COMPARE(signedIn.count(), 1);
        QCOMPARE(peer().server.count("POST", "/v1/auth/login/phone"), 1);
        QVERIFY(LoginPeer::signedIn());
        QCOMPARE(peer().userInfo.name(), QStringLiteral("Андрей"));
        // The code, phone and start screens are gone, leaving the movie route that lay under them.
        QCOMPARE(peer().coordinator.depth(), 1);
        QCOMPARE(peer().coordinator.top().kind(), QuenviaRoute::Kind::Movie);
        // The code is spent: signing in again later need not wait for the minute to pass.
        QVERIFY(!AppServices::current().loginCodes->last(phone));

        const auto pair = TokenStore::getAuthInfo();
        // The number is also searched without its first character, to catch it logged in a
        // shortened form.
        for (const QString &secret : {code, phone, QString(phone).remove(0, 1), pair->authToken, *pair->refreshToken})
            QVERIFY2(log.neverMentions(secret), qPrintable(log.lines().join(u'\n')));
    }

    void wrongOrLapsedCodeSaysSoAndTheScreenStaysUsable()
    {
        LogCapture log;
        askForCode();
        AuthPhoneCodeViewModel &vm = shown();
        const QString code = sentCode();
        // Picks a code sure to differ from the issued one: 0000, or 1111 if the back end happened
        // to issue 0000.
        const QString wrong = code == QLatin1String("0000") ? QStringLiteral("1111") : QStringLiteral("0000");
        typeCode(vm, wrong);
        QTRY_VERIFY(!vm.isBusy());
        QCOMPARE(vm.message(), LoginTexts::wrongCode());
        // A refused code is cleared, so the next digit starts a new one.
        QVERIFY(vm.code().isEmpty());
        QCOMPARE(peer().coordinator.depth(), 4);
        QVERIFY(!peer().userInfo.isAuth());
        QVERIFY(log.lines().contains(QStringLiteral("Error when login by phone")));

        // Typing again clears the message; the right code still works.
        vm.typeDigit(code.front().digitValue());
        QVERIFY(vm.message().isEmpty());
        typeCode(vm, code.mid(1));
        QTRY_VERIFY(peer().userInfo.isAuth());
        QCOMPARE(peer().coordinator.depth(), 1);
    }

    // The service counts every check of a code as an attempt: a typo costs one, not four.
    void twoTyposLeaveTheRightCodeUsable()
    {
        askForCode();
        AuthPhoneCodeViewModel &vm = shown();
        const QString code = sentCode();
        const QString wrong = code == QLatin1String("0000") ? QStringLiteral("1111") : QStringLiteral("0000");
        for (int typo = 1; typo <= 2; ++typo) {
            typeCode(vm, wrong);
            // Needed before the next round, because digits typed during a running sign-in would be
            // lost.
            QTRY_VERIFY(!vm.isBusy());
            QCOMPARE(vm.message(), LoginTexts::wrongCode());
            // One request per full code: 1 after the first typo, 2 after the second. Checking
            // after every digit would give 4 and 8.
            QCOMPARE(peer().server.count("POST", "/v1/auth/login/phone"), typo);
        }
        typeCode(vm, code);
        QTRY_VERIFY(peer().userInfo.isAuth());
        QCOMPARE(peer().server.count("POST", "/v1/auth/login/phone"), 3);
        QCOMPARE(peer().coordinator.depth(), 1);
    }

    void serverFailureIsNotAWrongCode()
    {
        askForCode();
        AuthPhoneCodeViewModel &vm = shown();
        peer().server.on("POST", "/v1/auth/login/phone", failure(503));
        // The code is the right one, so blaming it would mislead the user; the 503 has to lead to
        // a different message.
        typeCode(vm, sentCode());
        QTRY_VERIFY(!vm.isBusy());
        QCOMPARE(vm.message(), LoginTexts::signInFailed());
        QCOMPARE(peer().coordinator.depth(), 4);
    }

    void resendOnceTheCountdownHasRunOut_data()
    {
        QTest::addColumn<Channel>("channel");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::newRow("call") << Channel::Call << "/v1/auth/send-phone-code"
                              << "Мы звоним на номер " + phone
                                     + ". Введите последние 4 цифры номера, с которого поступил звонок.";
        QTest::newRow("SMS") << Channel::Sms << "/v1/auth/send-sms-code"
                             << "Мы отправили SMS с кодом на номер " + phone + ". Введите код из сообщения.";
        QTest::newRow("WhatsApp") << Channel::WhatsApp << "/v1/auth/send-whatsapp-code"
                                  << "Мы отправили код в WhatsApp на номер " + phone + ". Введите код из сообщения.";
    }

    void resendOnceTheCountdownHasRunOut()
    {
        QFETCH(Channel, channel);
        QFETCH(QString, path);
        QFETCH(QString, text);
        AuthPhoneCodeViewModel &vm = shown(30);
        // Opened after a call.
        QCOMPARE(vm.channel(), Channel::Call);
        QVERIFY(vm.deliveryText().startsWith(QStringLiteral("Мы звоним на номер ")));
        // Too early: nothing is sent.
        vm.resend(channel);
        // A request sent too early would need a moment to arrive, so the zero is checked after a
        // pause.
        QTest::qWait(100);
        QCOMPARE(peer().server.count("POST", path.toStdString()), 0);

        // 30 seconds at opening plus 30 here make the full minute.
        m_now = m_now.addSecs(30);
        QTRY_VERIFY(vm.canResend());
        vm.resend(channel);
        // The second press falls while the first is still running and must not add a request.
        vm.resend(channel);
        QVERIFY(vm.isBusy());
        // The countdown is at zero here, so it is the running request that blocks another one.
        QVERIFY(!vm.canResend());
        QTRY_VERIFY(!vm.isBusy());
        QCOMPARE(peer().server.count("POST", path.toStdString()), 1);
        QCOMPARE(vm.message(), LoginTexts::codeSent());
        // The text follows the way the new code went, also on a code screen opened again for the number.
        QCOMPARE(vm.channel(), channel);
        QCOMPARE(vm.deliveryText(), text);
        // This view model shares nothing directly with vm and is given just the number, so the
        // channel has to come from what the app keeps for that number.
        AuthPhoneCodeViewModel reopened;
        reopened.setPhone(phone);
        QCOMPARE(reopened.deliveryText(), text);
        // The wait starts again from the new call.
        QCOMPARE(vm.secondsLeft(), 60);
        // The call time loses its milliseconds. If m_now ends in 12.345 s, the call counts from
        // 12.000 s; 59.655 s are left, which still rounds up to 60.
        QCOMPARE(vm.lastCallDate(), m_now.addMSecs(-m_now.time().msec()));
        QVERIFY(vm.countdown().isRunning());
        // The code it sent signs in.
        typeCode(vm, sentCode());
        QTRY_VERIFY(peer().userInfo.isAuth());
    }

    void undeliveredResendSaysSoAndCanBeTriedAgain()
    {
        // One second past the minute, so asking again is allowed from the start.
        AuthPhoneCodeViewModel &vm = shown(61);
        QVERIFY(vm.canResend());
        peer().server.on("POST", "/v1/auth/send-sms-code", failure(500));
        vm.resend(Channel::Sms);
        QTRY_VERIFY(!vm.isBusy());
        QCOMPARE(vm.message(), LoginTexts::sendFailed());
        // A failed send does not start a new wait, so the user can try again at once.
        QCOMPARE(vm.secondsLeft(), 0);
        QVERIFY(vm.canResend());
    }

    void answerAfterTheScreenClosedChangesNothing()
    {
        askForCode();
        AuthPhoneCodeViewModel &vm = shown();
        // The answer carries a pair the back end really issued, so if the closed screen still
        // handled it, the sign-in could go through and show below.
        ScriptedAnswer slow = json(LoginPeer::tokenAnswer(peer().demo().signIn(phone.toStdString())));
        slow.delayMs = 300;
        peer().server.on("POST", "/v1/auth/login/phone", slow);
        typeCode(vm, sentCode());
        // Waits for the request to arrive, so that the screen is destroyed between the request and
        // its delayed answer.
        QTRY_COMPARE(peer().server.count("POST", "/v1/auth/login/phone"), 1);
        m_vm.reset();
        // Longer than the 300 ms delay, so the answer has had time to come before the checks.
        QTest::qWait(500);
        QVERIFY(!peer().userInfo.isAuth());
        QCOMPARE(peer().coordinator.depth(), 4);
    }
};

QTEST_GUILESS_MAIN(TstAuthPhoneCodeViewModel)
#include "tst_authphonecodeviewmodel.moc"
