/*
 * Checks the subscription screen's view model over HTTP against a scripted server with a demo
 * backend, and the price, period, trial and link helpers on their own. On appear() the view model
 * loads plans and a one-time web link, then polls the subscription status while the user is signed
 * in and has no subscription; an active answer emits subscriptionActivated and ends the polling.
 * Tests steer it by scripting a path, which overrides the demo backend until clearScripts(), or by
 * changing the demo account. The bearer and the captured log are file globals, which init() resets
 * along with the server.
 */
#include <QSignalSpy>
#include <QTest>

#include "ApiTestSupport.h"
#include "constants/UrlsConst.h"
#include "demo/DemoBackend.h"
#include "viewmodels/subscriptions/SubscriptionOffers.h"
#include "viewmodels/subscriptions/SubscriptionsViewModel.h"

#include <QUrlQuery>

using namespace quenvia;
using namespace quenvia::test;
using namespace std::chrono_literals;

namespace {

// The token provider installed in initTestCase() returns this value whenever it is asked, so
// assigning it switches the account without rebuilding the services.
QString g_bearer;
QStringList g_logLines;
QtMessageHandler g_previousHandler = nullptr;

// Passes each message on after recording it, so Qt Test's own handling of log output keeps
// working.
void captureLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_logLines << message;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Expected prices join number, digit groups and currency sign with U+00A0. An ordinary space looks
// the same in a failure report but does not compare equal.
const QString nbsp = QString(QChar(0x00A0));

} // namespace

class SubscriptionsTest : public QObject
{
    Q_OBJECT
    ScriptedServer m_server{true};
    int m_refreshes = 0;
    bool m_authorized = true;

    // Starts from the real calls of the current services, so initTestCase() must have installed
    // them. The token refresh becomes a counter and the signed-in state a flag, while the rest
    // still goes to the server.
    SubscriptionsCalls parts()
    {
        SubscriptionsCalls p = SubscriptionsCalls::from(AppServices::current());
        p.refreshToken = [this]() -> QCoro::Task<bool> {
            ++m_refreshes;
            co_return true;
        };
        p.isAuthorized = [this] { return m_authorized; };
        return p;
    }

    // Already appeared when returned, so scripts, account and m_authorized must be set before the
    // call. The waits in the tests are chosen against this 50 ms interval.
    std::unique_ptr<SubscriptionsViewModel> shownViewModel()
    {
        auto vm = std::make_unique<SubscriptionsViewModel>(parts());
        vm->setStatusCheckInterval(50ms);
        vm->appear();
        return vm;
    }

    void signIn(const char *phone)
    {
        g_bearer = QString::fromStdString(m_server.demo()->signIn(phone).accessToken);
    }

    // Counts from the last clearRequests(), which init() calls before each test.
    int statusRequests() const { return m_server.count("GET", "/v1/subscriptions/status/plus"); }

private Q_SLOTS:
    void initTestCase()
    {
        useServer(m_server, [] { return std::optional<QString>(g_bearer); });
        g_previousHandler = qInstallMessageHandler(captureLog);
    }

    void init()
    {
        m_server.clearScripts();
        m_server.clearRequests();
        // Undoes webPurchaseClosesTheScreen() and failedChecksGoOnAndAreLoggedOnce(), which leave
        // the demo account subscribed. The signIn() below likewise replaces a premium or anonymous
        // bearer left by an earlier test.
        m_server.demo()->setSubscribed(devserver::DemoBackend::kDemoPhone, false);
        m_refreshes = 0;
        m_authorized = true;
        g_logLines.clear();
        signIn(devserver::DemoBackend::kDemoPhone);
    }

    // Whole amounts drop their decimals (399.0 gives 399) and others keep two. Russian puts the
    // sign last with a decimal comma, English puts it first with a point. The currency code is
    // accepted in lower case, and one without a known sign is shown in capitals. NaN and infinity
    // give an empty text instead of a price.
    void prices_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("expected");
        QTest::newRow("roubles") << 399.0 << "RUB" << false << QString("399" + nbsp + "₽");
        QTest::newRow("grouped") << 3990.0 << "RUB" << false << QString("3" + nbsp + "990" + nbsp + "₽");
        QTest::newRow("cents ru") << 4.34 << "USD" << false << QString("4,34" + nbsp + "$");
        QTest::newRow("cents en") << 4.34 << "USD" << true << QString("$4.34");
        QTest::newRow("euro en") << 3.99 << "eur" << true << QString("€3.99");
        QTest::newRow("unknown currency") << 399.0 << "kzt" << false << QString("399" + nbsp + "KZT");
        QTest::newRow("not a number") << qQNaN() << "RUB" << false << QString();
        QTest::newRow("infinite") << qInf() << "RUB" << false << QString();
    }

    void prices()
    {
        QFETCH(double, amount);
        QFETCH(QString, currency);
        QFETCH(bool, english);
        QFETCH(QString, expected);
        QCOMPARE(SubscriptionOffers::formatPrice(amount, currency, english), expected);
    }

    // A count of 1 drops the number and uses its own wording. The other rows cover the Russian
    // plural forms: 3 takes one form, 5, 6 and 12 another, and 21 goes back to the singular
    // because it ends in 1. The 12 row matters because its last digit alone would choose the form
    // used for 2.
    void periods_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<BillingPeriodUnit>("unit");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("expected");
        QTest::newRow("month") << qint64(1) << BillingPeriodUnit::month << false << "в месяц";
        QTest::newRow("3 months") << qint64(3) << BillingPeriodUnit::month << false << "за 3 месяца";
        QTest::newRow("6 months") << qint64(6) << BillingPeriodUnit::month << false << "за 6 месяцев";
        QTest::newRow("12 months") << qint64(12) << BillingPeriodUnit::month << false << "за 12 месяцев";
        QTest::newRow("year") << qint64(1) << BillingPeriodUnit::year << false << "в год";
        QTest::newRow("2 years") << qint64(2) << BillingPeriodUnit::year << false << "за 2 года";
        QTest::newRow("5 years") << qint64(5) << BillingPeriodUnit::year << false << "за 5 лет";
        QTest::newRow("21 days") << qint64(21) << BillingPeriodUnit::day << false << "за 21 день";
        QTest::newRow("week") << qint64(1) << BillingPeriodUnit::week << false << "в неделю";
        QTest::newRow("en month") << qint64(1) << BillingPeriodUnit::month << true << "per month";
        QTest::newRow("en 3 months") << qint64(3) << BillingPeriodUnit::month << true << "per 3 months";
    }

    void periods()
    {
        QFETCH(qint64, count);
        QFETCH(BillingPeriodUnit, unit);
        QFETCH(bool, english);
        QFETCH(QString, expected);
        QCOMPARE(SubscriptionOffers::billingPeriodText(count, unit, english), expected);
    }

    void trialEnds()
    {
        const QDateTime start(QDate(2027, 1, 31), QTime(12, 0), Qt::UTC);
        QCOMPARE(SubscriptionOffers::trialEnd(start, 7, BillingPeriodUnit::day), start.addDays(7));
        // 31 January plus one month has no matching day in February 2027, so the end is held at
        // the 28th and does not spill into March. The time of day is kept.
        QCOMPARE(SubscriptionOffers::trialEnd(start, 1, BillingPeriodUnit::month), QDateTime(QDate(2027, 2, 28), QTime(12, 0), Qt::UTC));
        // A count of zero or less gives no end date at all, so callers must handle an empty
        // result.
        QVERIFY(!SubscriptionOffers::trialEnd(start, 0, BillingPeriodUnit::day));
        QVERIFY(!SubscriptionOffers::trialEnd(start, -3, BillingPeriodUnit::day));
    }

    void webLinkEncodesItsValues()
    {
        const QString site = QStringLiteral("https://site.example");
        QCOMPARE(SubscriptionOffers::webLink(site, std::nullopt), site);
        QCOMPARE(SubscriptionOffers::webLink(site, OnetimeTokenResponse{"u1", "", {}}), site);
        // The token contains "&go=", which unencoded would add a second go parameter ahead of the
        // real one. Encoded as a%26go%3D%2Fevil%20b it stays inside t, and go still reads
        // /subscription/.
        const QString link = SubscriptionOffers::webLink(site, OnetimeTokenResponse{"u1", "a&go=/evil b", {}});
        QCOMPARE(link, site + "/login/onetime?t=a%26go%3D%2Fevil%20b&uid=u1&go=/subscription/");
        QCOMPARE(QUrlQuery(QUrl(link)).queryItemValue("go"), QStringLiteral("/subscription/"));
    }

    void loadsPlansPricesAndTheWebLink()
    {
        auto vm = shownViewModel();
        QTRY_COMPARE(vm->status(), ViewModelStatus::Loaded);
        const auto &rows = vm->plans()->rows();
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0].title, QStringLiteral("Месяц"));
        QCOMPARE(rows[0].price, QString("399" + nbsp + "₽ в месяц"));
        QVERIFY2(rows[0].trial.startsWith(QStringLiteral("Пробный период: бесплатно до ")), qPrintable(rows[0].trial));
        // Prices in other currencies are checked by their signs alone, so this test does not
        // depend on their amounts or order.
        QVERIFY2(rows[0].alternates.contains(QString("€")) && rows[0].alternates.contains(QString("$")),
                 qPrintable(rows[0].alternates));
        QCOMPARE(rows[1].price, QString("3" + nbsp + "990" + nbsp + "₽ в год"));
        QVERIFY(rows[1].trial.isEmpty());
        QVERIFY(!vm->hasActiveSubscription());

        // The link is taken apart and compared piece by piece because its token is issued by the
        // server and cannot be known beforehand.
        const QUrl link(vm->webLink());
        QCOMPARE(link.toString(QUrl::RemoveQuery), QString(UrlsConst::siteUrl) + "/login/onetime");
        const QUrlQuery query(link);
        QCOMPARE(query.queryItemValue("uid"),
                 QString::fromStdString(m_server.demo()->accountIdOf(devserver::DemoBackend::kDemoPhone)));
        QCOMPARE(query.queryItemValue("go"), QStringLiteral("/subscription/"));
        const QString token = query.queryItemValue("t");
        QVERIFY(!token.isEmpty());
        // The token signs a user in, so it must not be logged. The scan covers what captureLog()
        // gathered since init(), including the load that fetched the token.
        for (const QString &line : std::as_const(g_logLines))
            QVERIFY2(!line.contains(token), "the one-time token reached the log");
    }

    void webPurchaseClosesTheScreen()
    {
        auto vm = shownViewModel();
        QSignalSpy activated(vm.get(), &SubscriptionsViewModel::subscriptionActivated);
        QTRY_VERIFY(vm->isCheckingStatus());
        // Waiting for two status requests shows that "not subscribed" answers keep the polling
        // going and do not emit the signal. Only then is the account switched to subscribed.
        QTRY_VERIFY(statusRequests() >= 2);
        QCOMPARE(activated.count(), 0);

        m_server.demo()->setSubscribed(devserver::DemoBackend::kDemoPhone, true);
        QTRY_COMPARE(activated.count(), 1);
        const QDateTime until = activated.first().first().toDateTime();
        const qint64 ahead = QDateTime::currentDateTimeUtc().secsTo(until);
        // The emitted time must be more than 540 and at most 600 seconds ahead. The lower bound
        // leaves a minute for a slow run.
        QVERIFY2(ahead > 9 * 60 && ahead <= 10 * 60, qPrintable(QString::number(ahead)));
        QCOMPARE(m_refreshes, 1);
        QVERIFY(!vm->isCheckingStatus());
        // Polling must have ended with the activation: the 200 ms wait would fit four more checks
        // at 50 ms, yet the count has to stay the same.
        const int after = statusRequests();
        QTest::qWait(200);
        QCOMPARE(statusRequests(), after);
        QCOMPARE(activated.count(), 1);
    }

    void aSubscriberIsNotThrownOut()
    {
        // Replaces the bearer set by init() before the view model exists, so the first load
        // already belongs to a subscriber. Someone who is already subscribed gets no status checks
        // and no activation, which would otherwise close the screen at once.
        signIn(devserver::DemoBackend::kPremiumPhone);
        auto vm = shownViewModel();
        QSignalSpy activated(vm.get(), &SubscriptionsViewModel::subscriptionActivated);
        QTRY_COMPARE(vm->status(), ViewModelStatus::Loaded);
        QVERIFY(vm->hasActiveSubscription());
        QVERIFY(!vm->providerText().isEmpty());
        QTest::qWait(250);
        QVERIFY(!vm->isCheckingStatus());
        QCOMPARE(statusRequests(), 0);
        QCOMPARE(activated.count(), 0);
    }

    void checksStopWithTheScreen()
    {
        auto vm = shownViewModel();
        QSignalSpy activated(vm.get(), &SubscriptionsViewModel::subscriptionActivated);
        QTRY_VERIFY(statusRequests() >= 1);
        // The next answer is slow and says active; the screen goes before it arrives.
        ScriptedAnswer slow = json(R"({"status":"active"})");
        slow.delayMs = 300;
        m_server.on("GET", "/v1/subscriptions/status/plus", slow);
        // 80 ms is longer than the 50 ms interval, so a check is normally waiting for the 300 ms
        // answer when the screen goes. The 500 ms wait below lets that answer arrive, and it must
        // be ignored.
        QTest::qWait(80);
        vm->disappear();
        QVERIFY(!vm->isCheckingStatus());
        const int after = statusRequests();
        QTest::qWait(500);
        QCOMPARE(activated.count(), 0);
        // One extra request is allowed because a check sent just before disappear() may reach the
        // server after the count was taken.
        QVERIFY(statusRequests() <= after + 1);
        // Shown again, it checks again.
        m_server.clearScripts();
        vm->appear();
        QVERIFY(vm->isCheckingStatus());
    }

    // The 300 ms wait spans several 50 ms intervals but ends before the 400 ms answer. The count
    // stays at 1 only if ticks are skipped while a check is still under way.
    void aSlowCheckIsNotStartedAgain()
    {
        ScriptedAnswer slow = json("{}");
        slow.delayMs = 400;
        m_server.on("GET", "/v1/subscriptions/status/plus", slow);
        auto vm = shownViewModel();
        QTRY_VERIFY(statusRequests() >= 1);
        QTest::qWait(300);
        QCOMPARE(statusRequests(), 1);
    }

    void failedChecksGoOnAndAreLoggedOnce()
    {
        m_server.on("GET", "/v1/subscriptions/status/plus", json(R"({"title":"down"})", 503));
        auto vm = shownViewModel();
        // A long run of 503 answers shows that failures do not end the polling. The timeout is
        // raised to 10 seconds because this many requests may need more than the default wait.
        QTRY_VERIFY_WITH_TIMEOUT(statusRequests() >= 3 * 4, 10000);
        // count() matches whole lines, so repeated failures must add up to exactly one such log
        // entry.
        QCOMPARE(g_logLines.count(QStringLiteral("Error when check subscription status")), 1);
        // Removing the script hands the path back to the demo backend. The same view model then
        // has to recover and report the subscription without being shown again.
        m_server.clearScripts();
        QSignalSpy activated(vm.get(), &SubscriptionsViewModel::subscriptionActivated);
        m_server.demo()->setSubscribed(devserver::DemoBackend::kDemoPhone, true);
        QTRY_COMPARE(activated.count(), 1);
    }

    void failedLoadShowsTheErrorAndRetries()
    {
        m_server.on("GET", "/v1/subscriptions", json(R"({"title":"down"})", 500));
        auto vm = shownViewModel();
        QTRY_COMPARE_WITH_TIMEOUT(vm->status(), ViewModelStatus::Failed, 5000);
        QVERIFY(g_logLines.contains(QStringLiteral("Error when load subscriptions")));
        QVERIFY(!vm->isCheckingStatus());
        // The script must go before retry(), or the second load would get the same 500 answer.
        m_server.clearScripts();
        vm->retry();
        QTRY_COMPARE(vm->status(), ViewModelStatus::Loaded);
        QCOMPARE(vm->plans()->rows().size(), size_t(2));
    }

    void withoutAOnetimeTokenTheSiteRootIsShown()
    {
        // The link is an extra: when its request fails, the plans still load, the failure is
        // logged and the plain site address takes its place.
        m_server.on("GET", "/v1/auth/generate/onetime-token", json(R"({"title":"no"})", 500));
        auto vm = shownViewModel();
        QTRY_COMPARE_WITH_TIMEOUT(vm->status(), ViewModelStatus::Loaded, 5000);
        QCOMPARE(vm->webLink(), QString(UrlsConst::siteUrl));
        QVERIFY(g_logLines.contains(QStringLiteral("Error when generate onetime token")));
    }

    void signedOutAsksNothingOfTheAccount()
    {
        // Both halves of being signed out are set: the flag the view model asks and an anonymous
        // bearer for the requests. Plans are public and still load, while the one-time token and
        // the status are never requested.
        m_authorized = false;
        g_bearer = QString::fromStdString(m_server.demo()->anonymousTokens().accessToken);
        auto vm = shownViewModel();
        QTRY_COMPARE(vm->status(), ViewModelStatus::Loaded);
        QCOMPARE(vm->webLink(), QString(UrlsConst::siteUrl));
        QCOMPARE(m_server.count("GET", "/v1/auth/generate/onetime-token"), 0);
        QTest::qWait(150);
        QVERIFY(!vm->isCheckingStatus());
        QCOMPARE(statusRequests(), 0);
    }

    void leavingDuringTheLoadIsClean()
    {
        ScriptedAnswer slow = json("[]");
        slow.delayMs = 200;
        m_server.on("GET", "/v1/subscriptions", slow);
        {
            // The inner scope destroys the view model after about 50 ms, with the answer due at
            // 200 ms. The wait after the scope lets that answer arrive with its receiver gone,
            // which must neither touch it nor send the request again.
            auto vm = shownViewModel();
            QTest::qWait(50);
        }
        QTest::qWait(300);
        QCOMPARE(m_server.count("GET", "/v1/subscriptions"), 1);
    }
};

QTEST_GUILESS_MAIN(SubscriptionsTest)
#include "tst_subscriptions.moc"
