/*
 * Exercises phone number entry, from the helper functions up to the screen that asks for a code by
 * call. The two data-driven tests at the top use PhoneNumberHelper alone; the others drive a view
 * model against the loopback back end that init() sets up. Most of them start from shown(), then
 * wait for the "+7" prefix before typing, because it arrives asynchronously. Outcomes are read
 * from the view model, the server's request counts and the navigation depth: 3 means still on the
 * phone screen, 4 means the code screen has opened. The view model shown() builds reads m_now as
 * its clock, so tests move time by assigning to it.
 */
#include "LoginTestSupport.h"
#include "storage/TokenStore.h"

#include "helpers/PhoneNumberHelper.h"
#include "viewmodels/login/AuthByPhoneViewModel.h"
#include "viewmodels/login/LoginTexts.h"

using namespace quenvia;
using namespace quenvia::test;
using namespace std::chrono_literals;

namespace {

constexpr auto sendPath = "/v1/auth/send-phone-code";

// Presses one key per character. QChar::digitValue() gives -1 for anything but a digit, and the
// view model ignores -1, so a "+" in the string would be dropped silently.
void typeNumber(AuthByPhoneViewModel &vm, const QString &digits)
{
    for (const QChar c : digits)
        vm.typeDigit(c.digitValue());
}

} // namespace

// Lets the type be a test data column: addColumn() and QFETCH carry values by metatype.
Q_DECLARE_METATYPE(std::optional<QString>)

class TstAuthByPhoneViewModel : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoginPeer> m_peer;
    // Holds a pointer to the peer's coordinator, so it has to go before m_peer. Members are
    // destroyed in reverse order, and cleanup() keeps the same order.
    std::unique_ptr<AuthByPhoneViewModel> m_vm;
    // The 678 ms are there on purpose: they let a test see that the recorded call time is cut to
    // 10:00:05.000.
    QDateTime m_now = QDateTime(QDate(2030, 3, 1), QTime(10, 0, 5, 678), Qt::UTC);

    LoginPeer &peer() { return *m_peer; }

    // The screen on show for a device whose token names the demo's Russia.
    AuthByPhoneViewModel &shown()
    {
        const auto anonymous = peer().demo().anonymousTokens();
        // The pair is stored before the screen appears, so the country can be taken from this
        // token.
        TokenStore::saveAuthInfo(QString::fromStdString(anonymous.accessToken),
                                  QString::fromStdString(anonymous.refreshToken));
        // The lambda reads m_now on each call, so a later assignment to m_now moves the view
        // model's time as well.
        m_vm = std::make_unique<AuthByPhoneViewModel>(LoginPeer::calls([this] { return m_now; }));
        m_vm->setCoordinator(&peer().coordinator);
        // openScreens() pushes a movie route first, so the depth is 3 from here.
        peer().openScreens({QuenviaRoute::auth(), QuenviaRoute::authByPhone()});
        m_vm->appear();
        return *m_vm;
    }

    // Calls that reached the server, whatever it answered, so refused and failed sends count too.
    int sends() const { return m_peer->server.count("POST", sendPath); }

private Q_SLOTS:
    // Qt Test runs this before each test and each data row, so stored tokens and request counts do
    // not carry over.
    void init() { m_peer = std::make_unique<LoginPeer>(); }
    void cleanup()
    {
        m_vm.reset();
        m_peer.reset();
    }

    // An empty optional in the last column means that the text is refused.
    void validE164_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("region");
        QTest::addColumn<std::optional<QString>>("expected");
        const std::optional<QString> none;
        QTest::newRow("international") << "+79123456789" << "RU" << std::optional<QString>(u"+79123456789"_qs);
        QTest::newRow("spaced") << "+7 912 345-67-89" << "RU" << std::optional<QString>(u"+79123456789"_qs);
        // The leading 8 is the Russian trunk prefix, which gives way to +7: 89123456789 becomes
        // +79123456789.
        QTest::newRow("national trunk") << "89123456789" << "RU" << std::optional<QString>(u"+79123456789"_qs);
        // With a plus the number names its own country, so the region RU does not get in the way.
        QTest::newRow("other country's number") << "+375291234567" << "RU"
                                                << std::optional<QString>(u"+375291234567"_qs);
        QTest::newRow("region unknown, with plus") << "+33612345678" << ""
                                                   << std::optional<QString>(u"+33612345678"_qs);
        QTest::newRow("too short") << "+7900" << "RU" << none;
        QTest::newRow("parses but invalid") << "12345" << "RU" << none;
        QTest::newRow("dialling code only") << "+7" << "RU" << none;
        QTest::newRow("plus only") << "+" << "RU" << none;
        QTest::newRow("letters") << "+7abc" << "RU" << none;
        // The same digits pass above with RU. Without a region nothing tells what the leading 8
        // means.
        QTest::newRow("national without region") << "89123456789" << "" << none;
    }

    void validE164()
    {
        QFETCH(QString, text);
        QFETCH(QString, region);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(PhoneNumberHelper::validE164(text, region), expected);
    }

    void diallingPrefix_data()
    {
        QTest::addColumn<std::optional<QString>>("phoneCode");
        QTest::addColumn<QString>("expected");
        QTest::newRow("digits") << std::optional<QString>(u"7"_qs) << "+7";
        QTest::newRow("with plus") << std::optional<QString>(u"+375"_qs) << "+375";
        // Without a usable code the prefix falls back to a bare "+", from which a full
        // international number can still be typed.
        QTest::newRow("absent") << std::optional<QString>() << "+";
        QTest::newRow("empty") << std::optional<QString>(u""_qs) << "+";
        QTest::newRow("not a number") << std::optional<QString>(u"7a"_qs) << "+";
    }

    void diallingPrefix()
    {
        QFETCH(std::optional<QString>, phoneCode);
        QFETCH(QString, expected);
        QCOMPARE(PhoneNumberHelper::diallingPrefix(phoneCode), expected);
    }

    void numberStartsWithTheTokensDiallingCode()
    {
        AuthByPhoneViewModel &vm = shown();
        QTRY_COMPARE(vm.phone(), QStringLiteral("+7"));
        QCOMPARE(vm.regionCode(), QStringLiteral("RU"));
        QCOMPARE(vm.digits()->rowCount(), 10);
        // A second appearance keeps what was typed.
        typeNumber(vm, u"9"_qs);
        vm.appear();
        // Gives a second lookup time to finish; if it reset the number, "+79" would be back to
        // "+7".
        QTest::qWait(100);
        QCOMPARE(vm.phone(), QStringLiteral("+79"));
    }

    // Right after a sign-out no pair is stored: the screen obtains the anonymous tokens that name the country.
    void withoutATokenTheCountryComesWithAnonymousTokens()
    {
        // Precondition of the test: with a pair already stored, the single anonymous request
        // counted below would prove nothing.
        QVERIFY(!TokenStore::getAuthInfo());
        m_vm = std::make_unique<AuthByPhoneViewModel>();
        m_vm->appear();
        QTRY_COMPARE(m_vm->phone(), QStringLiteral("+7"));
        QCOMPARE(m_vm->regionCode(), QStringLiteral("RU"));
        QCOMPARE(peer().server.count("POST", "/v1/auth/anonymous"), 1);
        QVERIFY(TokenStore::getAuthInfo());
        // The number is taken as a Russian one.
        typeNumber(*m_vm, u"9000000000"_qs);
        // The coordinator is set just before sendCode(), the first step here that may navigate.
        m_vm->setCoordinator(&peer().coordinator);
        m_vm->sendCode();
        // A request goes out just for a number that passes validation, so this shows that
        // +79000000000 was accepted.
        QTRY_COMPARE(sends(), 1);
    }

    // Without an answer there is nothing to go by: the number starts with "+" alone and can still be typed.
    void withoutTokensOrAnswerTheNumberStartsWithPlus()
    {
        peer().server.on("POST", "/v1/auth/anonymous", failure(503));
        m_vm = std::make_unique<AuthByPhoneViewModel>();
        m_vm->appear();
        QTRY_COMPARE(peer().server.count("POST", "/v1/auth/anonymous"), 1);
        // The count above rises when the request arrives, not when its answer is handled, so the
        // failure gets time to reach the view model.
        QTest::qWait(100);
        QCOMPARE(m_vm->phone(), QStringLiteral("+"));
        QCOMPARE(peer().server.count("GET", "/v1/countries"), 0);
        // The country code is typed by hand here, since no prefix was filled in: eleven digits
        // instead of ten.
        typeNumber(*m_vm, u"79000000000"_qs);
        QCOMPARE(m_vm->phone(), QStringLiteral("+79000000000"));
    }

    void typingAndDeleting()
    {
        AuthByPhoneViewModel &vm = shown();
        QTRY_COMPARE(vm.phone(), QStringLiteral("+7"));
        // Sixteen digits after the 7 would make seventeen. The first fourteen fit and the final
        // "23" is dropped.
        typeNumber(vm, u"9001234567890123"_qs);
        // Fifteen digits at most.
        QCOMPARE(vm.phone(), QStringLiteral("+790012345678901"));
        vm.typeDigit(10);
        vm.typeDigit(-1);
        QCOMPARE(vm.phone(), QStringLiteral("+790012345678901"));
        // Twenty presses for fifteen digits, so the last five meet the bare "+".
        for (int i = 0; i < 20; ++i)
            vm.deleteDigit();
        // The "+" stays.
        QCOMPARE(vm.phone(), QStringLiteral("+"));
    }

    void invalidNumberSendsNothing()
    {
        AuthByPhoneViewModel &vm = shown();
        QTRY_COMPARE(vm.phone(), QStringLiteral("+7"));
        typeNumber(vm, u"900"_qs);
        vm.sendCode();
        QCOMPARE(vm.message(), LoginTexts::invalidPhone());
        // The message is set at once, but a request would arrive later; the pause makes the zero
        // count meaningful.
        QTest::qWait(100);
        QCOMPARE(sends(), 0);
        QCOMPARE(peer().coordinator.depth(), 3);
        // Typing on clears the message.
        vm.typeDigit(0);
        QVERIFY(vm.message().isEmpty());
    }

    void validNumberIsCalledAndTheCodeScreenOpens()
    {
        LogCapture log;
        AuthByPhoneViewModel &vm = shown();
        QTRY_COMPARE(vm.phone(), QStringLiteral("+7"));
        typeNumber(vm, u"9000000000"_qs);
        vm.sendCode();
        // A second press while the call is asked for does nothing.
        vm.sendCode();
        // Busy is set inside sendCode() itself, before any answer, and this is what holds back the
        // second press.
        QVERIFY(vm.isBusy());
        QTRY_COMPARE(peer().coordinator.depth(), 4);
        QVERIFY(!vm.isBusy());
        QCOMPARE(sends(), 1);
        // Kept in a local so that both iterators below belong to the same list. The count of one
        // checked above guarantees that the search finds an entry.
        const auto request = peer().server.requests();
        const auto sent = std::find_if(request.begin(), request.end(),
                                       [](const ReceivedRequest &r) { return r.path == sendPath; });
        QVERIFY(Json::parse(sent->body) == Json({{"phone", "+79000000000"}}));
        QVERIFY(peer().demo().phoneCode("+79000000000").has_value());

        const QuenviaRoute top = peer().coordinator.top();
        QCOMPARE(top.kind(), QuenviaRoute::Kind::AuthCode);
        QCOMPARE(top.as<QuenviaRoute::AuthCode>()->phone, QStringLiteral("+79000000000"));
        // The time of the call, without its fraction of a second.
        QCOMPARE(top.as<QuenviaRoute::AuthCode>()->lastCallDate, m_now.addMSecs(-678));
        // Searched without the "+7", so the number is found in the log with or without its prefix.
        QVERIFY(log.neverMentions(QStringLiteral("9000000000")));
    }

    // The wait belongs to the number, not to the code screen: Back and "Получить код" again send nothing
    // until it has run out.
    void askingAgainDuringTheWaitSendsNothing()
    {
        AuthByPhoneViewModel &vm = shown();
        QTRY_COMPARE(vm.phone(), QStringLiteral("+7"));
        typeNumber(vm, u"9000000000"_qs);
        vm.sendCode();
        QTRY_COMPARE(peer().coordinator.depth(), 4);
        const QDateTime firstCall = peer().coordinator.top().as<QuenviaRoute::AuthCode>()->lastCallDate;

        peer().coordinator.pop();
        // The clock now reads 10:00:10.078, about five seconds into the minute that began at
        // 10:00:05.
        m_now = m_now.addMSecs(4400);
        vm.sendCode();
        // Compared without waiting: during the wait the code screen opens straight from
        // sendCode(), with no answer to wait for.
        QCOMPARE(peer().coordinator.depth(), 4);
        QVERIFY(!vm.isBusy());
        // The code screen counts on from the first call.
        QCOMPARE(peer().coordinator.top().as<QuenviaRoute::AuthCode>()->lastCallDate, firstCall);
        QTest::qWait(100);
        QCOMPARE(sends(), 1);

        // Another number has no wait.
        peer().coordinator.pop();
        // Swaps the last digit, turning +79000000000 into +79000000001.
        vm.deleteDigit();
        vm.typeDigit(1);
        vm.sendCode();
        QTRY_COMPARE(peer().coordinator.depth(), 4);
        QCOMPARE(sends(), 2);

        // Once the minute has passed, the first number is called again.
        peer().coordinator.pop();
        vm.deleteDigit();
        vm.typeDigit(0);
        // Exactly 60 seconds is already enough. firstCall has no fraction, so the new call time
        // can equal m_now to the millisecond.
        m_now = firstCall.addSecs(60);
        vm.sendCode();
        QTRY_COMPARE(peer().coordinator.depth(), 4);
        // One call for the first number, one for the other, and one more for the first after its
        // minute.
        QCOMPARE(sends(), 3);
        QCOMPARE(peer().coordinator.top().as<QuenviaRoute::AuthCode>()->lastCallDate, m_now);
    }

    void undeliveredSendSaysSo_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::newRow("server error") << failure(500);
        QTest::newRow("refused") << failure(400);
        ScriptedAnswer dropped;
        dropped.dropConnection = true;
        QTest::newRow("connection dropped") << dropped;
    }

    void undeliveredSendSaysSo()
    {
        QFETCH(ScriptedAnswer, answer);
        LogCapture log;
        AuthByPhoneViewModel &vm = shown();
        QTRY_COMPARE(vm.phone(), QStringLiteral("+7"));
        typeNumber(vm, u"9000000000"_qs);
        // Scripted after the prefix has arrived and for the send path alone, so the country lookup
        // is not affected.
        peer().server.on("POST", sendPath, answer);
        vm.sendCode();
        // sendCode() turns busy on before it returns, so being idle again means that the attempt
        // has ended.
        QTRY_VERIFY(!vm.isBusy());
        QCOMPARE(vm.message(), LoginTexts::sendFailed());
        QCOMPARE(peer().coordinator.depth(), 3);
        QVERIFY(log.lines().contains(QStringLiteral("Error when send phone code")));
        QVERIFY(log.neverMentions(QStringLiteral("9000000000")));
        // The number stays for another try, which can succeed.
        QCOMPARE(vm.phone(), QStringLiteral("+79000000000"));
        // Takes the scripted failure away, so the demo back end answers the next try itself.
        peer().server.clearScripts();
        vm.sendCode();
        QTRY_COMPARE(peer().coordinator.depth(), 4);
    }
};

// Runs with a QCoreApplication, which gives the network and timers an event loop without a
// display. The .moc include is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstAuthByPhoneViewModel)
#include "tst_authbyphoneviewmodel.moc"
