/*
 * Lists the store's subscription products and carries a purchase through to the point where the
 * service confirms it. load() fills the plan rows; purchase() asks the store, finishes the
 * verified transaction, then refreshes the token until it shows a subscription. Both run as
 * coroutines that hold a generation number, and cancel() raises the number so that they stop at
 * their next check. Progress reaches the screen through the load state and the purchase state.
 */
#include "viewmodels/subscriptions/SubscriptionsAppleViewModel.h"

#include "viewmodels/subscriptions/SubscriptionsViewModel.h"
#include "constants/StoreKitConst.h"
#include "services/AppServices.h"
#include "services/AuthService.h"
#include "storage/TokenStore.h"

#include <QCoroTimer>
#include <QDebug>
#include <QPointer>
#include <QTimer>

namespace quenvia {

SubscriptionsAppleCalls SubscriptionsAppleCalls::from(const AppServices &services)
{
    // The token store is read at each call and not when this is built, so an account that signs in
    // later is seen.
    return {services.store, [] { return AuthService::refreshToken(); }, [] { return TokenStore::hasSubscription(); },
            [] { return TokenStore::getAccountId(); }};
}

SubscriptionsAppleViewModel::SubscriptionsAppleViewModel(QObject *parent)
    : SubscriptionsAppleViewModel(SubscriptionsAppleCalls::from(AppServices::current()), parent)
{
}

SubscriptionsAppleViewModel::SubscriptionsAppleViewModel(SubscriptionsAppleCalls calls, QObject *parent)
    : QObject(parent)
    , m_calls(std::move(calls))
{
}

void SubscriptionsAppleViewModel::load()
{
    // Once the state has left idle, further calls do nothing, so a screen may call this
    // repeatedly.
    if (!m_state.isIdle())
        return;
    if (!isAvailable()) {
        // No store on this platform: nothing to offer, nothing to ask.
        m_state = ViewModelState<std::vector<SubscriptionAppleModel>>::loaded({});
        Q_EMIT stateChanged();
        return;
    }
    loadProducts(++m_generation);
}

void SubscriptionsAppleViewModel::purchase(const QString &productId)
{
    if (m_purchaseState == PurchaseState::Purchasing || m_purchaseState == PurchaseState::Verifying || !isAvailable())
        return;
    // The current generation is passed on without raising it, so a product load still under way
    // stays valid.
    runPurchase(productId, m_generation);
}

void SubscriptionsAppleViewModel::exitPurchaseError()
{
    // Only a failure is dismissed; a purchase in progress keeps its state.
    if (m_purchaseState == PurchaseState::Failed)
        setPurchaseState(PurchaseState::None);
}

void SubscriptionsAppleViewModel::cancel()
{
    // Aborts no request: a running coroutine finds the number changed when it resumes and returns
    // without touching the state.
    ++m_generation;
}

void SubscriptionsAppleViewModel::setPurchaseState(PurchaseState state, QString message)
{
    m_purchaseState = state;
    m_purchaseMessage = std::move(message);
    Q_EMIT purchaseStateChanged();
}

QCoro::Task<> SubscriptionsAppleViewModel::loadProducts(quint64 generation)
{
    // The object may be destroyed while the coroutine is suspended; the pointer then turns null.
    QPointer<SubscriptionsAppleViewModel> self(this);
    using State = ViewModelState<std::vector<SubscriptionAppleModel>>;
    m_state = State::loading();
    Q_EMIT stateChanged();
    QStringList ids;
    for (const QLatin1String id : StoreKitConst::productIds)
        ids << QString(id);
    std::vector<StoreProduct> products;
    try {
        products = co_await m_calls.store->products(ids);
    } catch (...) {
        // self has to be tested first, since m_generation is a member and cannot be read once the
        // object is gone.
        if (!self || generation != m_generation)
            co_return;
        qInfo().noquote() << "Error when load store products";
        m_state = State::failed(std::current_exception());
        Q_EMIT stateChanged();
        co_return;
    }
    if (!self || generation != m_generation)
        co_return;
    std::vector<SubscriptionAppleModel> models;
    std::vector<SubscriptionPlanListModel::Row> rows;
    for (const StoreProduct &product : products) {
        models.push_back({product.id, product.id, product.displayName, product.description, product.displayPrice,
                          product.introductoryPeriod, product.introductoryPrice});
        QString trial;
        // Both parts are needed, otherwise the row shows no trial. The two-argument arg() fills
        // both places at once, so a percent sign in the period is not taken for a placeholder.
        if (product.introductoryPeriod && product.introductoryPrice)
            trial = QStringLiteral("Пробный период: %1 за %2").arg(*product.introductoryPeriod, *product.introductoryPrice);
        rows.push_back({product.id, product.displayName, product.description, product.displayPrice, trial, {}});
    }
    // The rows go in before the state is announced, so a screen reacting to stateChanged finds
    // them there.
    m_plans.setRows(std::move(rows));
    m_state = State::loaded(std::move(models));
    Q_EMIT stateChanged();
}

QCoro::Task<> SubscriptionsAppleViewModel::runPurchase(QString productId, quint64 generation)
{
    QPointer<SubscriptionsAppleViewModel> self(this);
    const auto stillHere = [&] { return self && generation == m_generation; };
    // Set before the first suspension, so a second purchase() call meets the guard there and is
    // ignored.
    setPurchaseState(PurchaseState::Purchasing);
    m_attempts = 0;

    const std::optional<QString> account = m_calls.accountId();
    const QUuid accountToken = account ? QUuid::fromString(*account) : QUuid();
    // A missing account and an id that is not a UUID both end here, before the store is asked for
    // payment.
    if (accountToken.isNull()) {
        qInfo().noquote() << "Error when purchase: no account";
        setPurchaseState(PurchaseState::Failed, QStringLiteral("Чтобы оформить подписку, войдите в учетную запись"));
        co_return;
    }

    PurchaseResult result;
    try {
        result = co_await m_calls.store->purchase(productId, accountToken);
    } catch (const StoreError &) {
        if (!stillHere())
            co_return;
        qInfo().noquote() << "Error when purchase";
        setPurchaseState(PurchaseState::Failed, QStringLiteral("Не удалось оформить покупку. Попробуйте позже"));
        co_return;
    }
    if (!stillHere())
        co_return;

    switch (result.kind) {
    case PurchaseResult::Kind::userCancelled:
        setPurchaseState(PurchaseState::None);
        co_return;
    case PurchaseResult::Kind::pending:
        // Reported through the failed state to show its message, though the payment may still go
        // through; no confirmation is polled for.
        setPurchaseState(PurchaseState::Failed,
                         QStringLiteral("Покупка ожидает подтверждения. Подписка появится, когда оплата пройдет"));
        co_return;
    case PurchaseResult::Kind::success:
        break;
    }
    // Success alone is not enough: the transaction must also be present, because it is
    // dereferenced below.
    if (!result.verified || !result.transaction) {
        // An unverified transaction is not finished: the store offers it again.
        qInfo().noquote() << "Error when purchase: transaction not verified";
        setPurchaseState(PurchaseState::Failed, QStringLiteral("Не удалось подтвердить покупку. Попробуйте позже"));
        co_return;
    }
    try {
        co_await m_calls.store->finish(*result.transaction);
    } catch (const StoreError &) {
        // The store has already reported the purchase as verified, so a failed finish is only
        // logged and confirmation goes on.
        qInfo().noquote() << "Error when finish transaction";
    }
    if (!stillHere())
        co_return;

    setPurchaseState(PurchaseState::Verifying);
    // Counts from 1 and waits only between attempts: with a limit of 3 it would refresh three
    // times and wait twice.
    for (m_attempts = 1; m_attempts <= maxConfirmationAttempts; ++m_attempts) {
        // hasSubscription() reads the token store, so the refresh comes first to let it see what
        // the service has granted since.
        co_await m_calls.refreshToken();
        if (!stillHere())
            co_return;
        if (m_calls.hasSubscription()) {
            // The state is cleared before the signal, so a slot on purchaseConfirmed finds the
            // purchase over.
            setPurchaseState(PurchaseState::None);
            Q_EMIT purchaseConfirmed(SubscriptionsViewModel::refreshWindowEnd());
            co_return;
        }
        // Leaves before another pointless wait, and keeps m_attempts at the limit instead of one
        // above it.
        if (m_attempts == maxConfirmationAttempts)
            break;
        // The timer lives in the coroutine's frame through the wait, and awaiting it leaves the
        // event loop running.
        QTimer wait;
        wait.setSingleShot(true);
        wait.start(m_interval);
        co_await wait;
        if (!stillHere())
            co_return;
    }
    qInfo().noquote() << "Error when confirm purchase";
    setPurchaseState(PurchaseState::Failed,
                     QStringLiteral("Оплата прошла, но подписка еще не подключена. Она появится в течение нескольких минут"));
}

} // namespace quenvia
