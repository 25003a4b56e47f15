/*
 * Drives the purchase flow of SubscriptionsAppleViewModel against a scripted store, with the token
 * refresh, subscription check and account replaced by lambdas over the fixture's fields. A
 * verified success from the store starts a run of token refreshes, which ends with
 * purchaseConfirmed once the subscription shows up, or in the Failed state when the attempts run
 * out. Qt Test calls init() before each test and data row, so fields and store start fresh there.
 * A test scripts the outcomes and fields first, then builds the view model, attaches its spies and
 * calls purchase().
 */
#include <QCoroTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>

#include "constants/StoreKitConst.h"
#include "platform/store/ScriptedAppStore.h"
#include "platform/store/UnavailableAppStore.h"
#include "viewmodels/subscriptions/SubscriptionsAppleViewModel.h"

using namespace quenvia;
using namespace std::chrono_literals;
using State = SubscriptionsAppleViewModel::PurchaseState;

namespace {

const QString productId = QString(StoreKitConst::productIds.front());
const QString account = QStringLiteral("5b7c2f5e-8d11-4c0e-9a37-1f2a3b4c5d6e");

// With verified false the kind is still success, which is how the "unverified" row gets a payment
// that the view model has to refuse.
PurchaseResult paid(bool verified = true)
{
    return {PurchaseResult::Kind::success, StoreTransaction{QStringLiteral("tx-1"), productId}, verified};
}

} // namespace

class StorePurchaseTest : public QObject
{
    Q_OBJECT
    std::shared_ptr<ScriptedAppStore> m_store;
    int m_refreshes = 0;
    // The service reports the subscription from this refresh on; 0: never.
    int m_confirmedOnRefresh = 0;
    // Empty stands for a user without an account; otherwise the text must parse as a UUID, since
    // it is compared with the purchase's appAccountToken.
    std::optional<QString> m_account;

    // The lambdas capture the fixture and read its fields when called, so a test may still change
    // them after this returns. An empty argument selects m_store. The 5 ms interval lets a full
    // run of confirmation attempts fit in the time a QTRY macro waits.
    std::unique_ptr<SubscriptionsAppleViewModel> viewModel(std::shared_ptr<AppStore> store = {})
    {
        SubscriptionsAppleCalls parts;
        parts.store = store ? store : m_store;
        parts.refreshToken = [this]() -> QCoro::Task<bool> {
            ++m_refreshes;
            co_return true;
        };
        // The first half is needed because m_refreshes >= 0 holds from the start, so 0 would
        // otherwise mean "confirmed at once". With 3, the answer is false after refreshes 1 and 2
        // and true from the third.
        parts.hasSubscription = [this] { return m_confirmedOnRefresh > 0 && m_refreshes >= m_confirmedOnRefresh; };
        parts.accountId = [this] { return m_account; };
        auto vm = std::make_unique<SubscriptionsAppleViewModel>(parts);
        vm->setConfirmationInterval(5ms);
        return vm;
    }

private Q_SLOTS:
    void init()
    {
        m_store = std::make_shared<ScriptedAppStore>();
        // The second product is there to be left out: loadsTheStoresPlans() expects a single plan
        // from this catalogue of two.
        m_store->catalogue = {{productId, "Quenvia Плюс на месяц", "Все фильмы и сериалы", "399,00 ₽", "1 неделя", "0 ₽"},
                              {QStringLiteral("other.product"), "Другое", "", "1 ₽", std::nullopt, std::nullopt}};
        m_refreshes = 0;
        m_confirmedOnRefresh = 0;
        m_account = account;
    }

    // The checks follow load() and purchase() without a QTRY wait, so with this store both must be
    // done by the time they return. A purchase here leaves the state at None and is not an error.
    void withoutAStoreThereAreNoPlans()
    {
        auto vm = viewModel(std::make_shared<UnavailableAppStore>());
        vm->load();
        QCOMPARE(vm->status(), ViewModelStatus::Loaded);
        QVERIFY(!vm->isAvailable());
        QCOMPARE(vm->plans()->rowCount(), 0);
        vm->purchase(productId);
        QCOMPARE(vm->purchaseState(), State::None);
        QCOMPARE(m_refreshes, 0);
    }

    void loadsTheStoresPlans()
    {
        auto vm = viewModel();
        vm->load();
        QTRY_COMPARE(vm->status(), ViewModelStatus::Loaded);
        // The list is compared whole, so asking the store for one more product id would fail here.
        QCOMPARE(m_store->requestedProductIds, QStringList{productId});
        const auto &plans = *vm->state().value();
        QCOMPARE(plans.size(), size_t(1));
        QCOMPARE(plans[0].id, productId);
        QCOMPARE(plans[0].price, QStringLiteral("399,00 ₽"));
        QCOMPARE(plans[0].trialDuration, std::optional<QString>(QStringLiteral("1 неделя")));
        QCOMPARE(vm->plans()->rows().at(0).trial, QStringLiteral("Пробный период: 1 неделя за 0 ₽"));
    }

    void failedProductsShowTheError()
    {
        m_store->productsError = StoreError::Code::failed;
        auto vm = viewModel();
        // The expected message has to be announced before the call that logs it. Qt Test also
        // fails the test if it never comes, so this line checks the logging too.
        QTest::ignoreMessage(QtInfoMsg, "Error when load store products");
        vm->load();
        QTRY_COMPARE(vm->status(), ViewModelStatus::Failed);
    }

    // Refreshes 1 and 2 find no subscription and the third does, so the refresh and attempt
    // counters must both stop at 3. The transaction is finished once, not once per attempt.
    void confirmedOnTheThirdRefresh()
    {
        m_store->purchaseOutcomes = {paid()};
        m_confirmedOnRefresh = 3;
        auto vm = viewModel();
        QSignalSpy confirmed(vm.get(), &SubscriptionsAppleViewModel::purchaseConfirmed);
        vm->purchase(productId);
        QTRY_COMPARE(confirmed.count(), 1);
        QCOMPARE(m_refreshes, 3);
        QCOMPARE(vm->confirmationAttempts(), 3);
        QCOMPARE(vm->purchaseState(), State::None);
        QCOMPARE(m_store->purchases.size(), size_t(1));
        QCOMPARE(m_store->purchases[0].appAccountToken, QUuid::fromString(account));
        QCOMPARE(m_store->finished.size(), size_t(1));
        QCOMPARE(m_store->finished[0].id, QStringLiteral("tx-1"));
        // The signal's first argument is a date-time that must still lie ahead when the spy is
        // read.
        QVERIFY(confirmed.first().first().toDateTime() > QDateTime::currentDateTimeUtc());
    }

    // m_confirmedOnRefresh stays 0, so hasSubscription is false however often the token is
    // refreshed. The run therefore uses up maxConfirmationAttempts, and exitPurchaseError() brings
    // the state back to None.
    void neverConfirmedEndsOnTheErrorScreen()
    {
        m_store->purchaseOutcomes = {paid()};
        auto vm = viewModel();
        QSignalSpy confirmed(vm.get(), &SubscriptionsAppleViewModel::purchaseConfirmed);
        QTest::ignoreMessage(QtInfoMsg, "Error when confirm purchase");
        vm->purchase(productId);
        QTRY_COMPARE(vm->purchaseState(), State::Failed);
        QCOMPARE(m_refreshes, SubscriptionsAppleViewModel::maxConfirmationAttempts);
        QCOMPARE(confirmed.count(), 0);
        QVERIFY(!vm->purchaseMessage().isEmpty());
        vm->exitPurchaseError();
        QCOMPARE(vm->purchaseState(), State::None);
    }

    void outcomesThatAreNoPurchase_data()
    {
        // The enums travel as int and are cast back in the test, which also makes a failed
        // comparison print plain numbers.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("finished");
        QTest::newRow("cancelled") << int(PurchaseResult::Kind::userCancelled) << false << int(State::None) << 0;
        QTest::newRow("pending") << int(PurchaseResult::Kind::pending) << false << int(State::Failed) << 0;
        QTest::newRow("unverified") << int(PurchaseResult::Kind::success) << false << int(State::Failed) << 0;
    }

    void outcomesThatAreNoPurchase()
    {
        QFETCH(int, kind);
        QFETCH(bool, verified);
        QFETCH(int, expected);
        QFETCH(int, finished);
        PurchaseResult result = paid(verified);
        // Only the kind is replaced, so the cancelled and pending results still carry transaction
        // tx-1. It must stay unfinished all the same.
        result.kind = PurchaseResult::Kind(kind);
        m_store->purchaseOutcomes = {result};
        // One refresh would be enough to confirm, so a confirmation run started by mistake would
        // show up in both m_refreshes and the spy.
        m_confirmedOnRefresh = 1;
        auto vm = viewModel();
        QSignalSpy confirmed(vm.get(), &SubscriptionsAppleViewModel::purchaseConfirmed);
        vm->purchase(productId);
        // The rows end in different states, None or Failed, so the wait is for leaving Purchasing
        // and the exact state is compared afterwards.
        QTRY_VERIFY(vm->purchaseState() != State::Purchasing);
        QCOMPARE(int(vm->purchaseState()), expected);
        QCOMPARE(int(m_store->finished.size()), finished);
        QCOMPARE(m_refreshes, 0);
        QCOMPARE(confirmed.count(), 0);
    }

    void aSecondPressWhileBuyingDoesNothing()
    {
        bool release = false;
        // Holds the purchase open until release is set. Awaiting a short timer on each round keeps
        // the event loop running, which a plain loop would block. The flag is captured by
        // reference, so it has to outlive the purchase.
        m_store->purchaseDelay = [&release]() -> QCoro::Task<> {
            while (!release) {
                QTimer t;
                t.setSingleShot(true);
                t.start(5);
                co_await t;
            }
        };
        // Two outcomes are scripted so that a second purchase, if one got through, would have an
        // answer waiting and be counted.
        m_store->purchaseOutcomes = {paid(), paid()};
        m_confirmedOnRefresh = 1;
        auto vm = viewModel();
        QSignalSpy confirmed(vm.get(), &SubscriptionsAppleViewModel::purchaseConfirmed);
        vm->purchase(productId);
        vm->purchase(productId);
        // Two presses come back to back and the third after 30 ms of event loop, while the store
        // is still held, so both the immediate and the later repeat are covered.
        QTest::qWait(30);
        vm->purchase(productId);
        release = true;
        QTRY_COMPARE(confirmed.count(), 1);
        QCOMPARE(m_store->purchases.size(), size_t(1));
    }

    void withoutAnAccountNothingIsBought()
    {
        m_account.reset();
        auto vm = viewModel();
        QTest::ignoreMessage(QtInfoMsg, "Error when purchase: no account");
        vm->purchase(productId);
        // Checked without waiting: the missing account is noticed before the store is asked, so
        // the state is Failed when purchase() returns.
        QCOMPARE(vm->purchaseState(), State::Failed);
        QVERIFY(m_store->purchases.empty());
    }

    void aClosedScreenIgnoresTheLateAnswer()
    {
        m_store->purchaseOutcomes = {paid()};
        m_confirmedOnRefresh = 2;
        auto vm = viewModel();
        // The longer interval leaves room to cancel between refresh 1 and refresh 2, the one that
        // would confirm. The 150 ms wait below spans three intervals, enough for a surviving run
        // to reveal itself.
        vm->setConfirmationInterval(50ms);
        QSignalSpy confirmed(vm.get(), &SubscriptionsAppleViewModel::purchaseConfirmed);
        vm->purchase(productId);
        QTRY_COMPARE(m_refreshes, 1);
        vm->cancel();
        QTest::qWait(150);
        QCOMPARE(confirmed.count(), 0);
        QCOMPARE(m_refreshes, 1);
    }
};

QTEST_GUILESS_MAIN(StorePurchaseTest)
#include "tst_storepurchase.moc"
