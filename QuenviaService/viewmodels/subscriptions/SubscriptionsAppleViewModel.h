#pragma once
#include "viewmodels/subscriptions/SubscriptionPlanListModel.h"
#include "models/SubscriptionAppleModel.h"
#include "viewmodels/common/ViewModelState.h"
#include "platform/store/AppStore.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace quenvia {

struct AppServices;

// What the app-store purchase needs: the services' store, and the token
// store's renewal and claims.
struct SubscriptionsAppleCalls
{
    std::shared_ptr<AppStore> store;
    std::function<QCoro::Task<bool>()> refreshToken;
    std::function<bool()> hasSubscription;
    std::function<std::optional<QString>()> accountId;

    static SubscriptionsAppleCalls from(const AppServices &services);
};

// The app-store plans of the subscription screen and their purchase: the
// purchase carries the account, is finished once the store vouches for it, and
// is confirmed by renewing the token until the service reports the
// subscription (a bounded number of times, a second apart), else the
// purchase-error screen. Where the platform has no store there are no plans.
class SubscriptionsAppleViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quenvia::ViewModelStatus::Status state READ status NOTIFY stateChanged)
    Q_PROPERTY(bool isAvailable READ isAvailable CONSTANT)
    Q_PROPERTY(quenvia::SubscriptionPlanListModel *plans READ plans CONSTANT)
    Q_PROPERTY(PurchaseState purchaseState READ purchaseState NOTIFY purchaseStateChanged)
    Q_PROPERTY(QString purchaseMessage READ purchaseMessage NOTIFY purchaseStateChanged)

public:
    enum class PurchaseState {
        // The plans are shown.
        None,
        // The store's purchase sheet is up.
        Purchasing,
        // Paid; waiting for the service to report the subscription.
        Verifying,
        // The purchase-error screen; its exit returns to the plans.
        Failed,
    };
    Q_ENUM(PurchaseState)

    static constexpr int maxConfirmationAttempts = 30;

    explicit SubscriptionsAppleViewModel(QObject *parent = nullptr);
    SubscriptionsAppleViewModel(SubscriptionsAppleCalls calls, QObject *parent = nullptr);

    const ViewModelState<std::vector<SubscriptionAppleModel>> &state() const { return m_state; }
    ViewModelStatus::Status status() const { return m_state.status(); }
    bool isAvailable() const { return m_calls.store && m_calls.store->isAvailable(); }
    SubscriptionPlanListModel *plans() { return &m_plans; }
    PurchaseState purchaseState() const { return m_purchaseState; }
    QString purchaseMessage() const { return m_purchaseMessage; }
    int confirmationAttempts() const { return m_attempts; }

    void setConfirmationInterval(std::chrono::milliseconds interval) { m_interval = interval; }

    // Loads the store's plans when idle.
    Q_INVOKABLE void load();
    // Buys a plan; ignored while a purchase runs.
    Q_INVOKABLE void purchase(const QString &productId);
    // The purchase-error screen's exit: back to the plans.
    Q_INVOKABLE void exitPurchaseError();
    // The screen closed: a purchase under way changes nothing on screen any more.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void stateChanged();
    void purchaseStateChanged();
    // The service reports the subscription: the screen closes every pushed screen.
    void purchaseConfirmed(const QDateTime &checkUntil);

private:
    QCoro::Task<> loadProducts(quint64 generation);
    QCoro::Task<> runPurchase(QString productId, quint64 generation);
    void setPurchaseState(PurchaseState state, QString message = {});

    SubscriptionsAppleCalls m_calls;
    ViewModelState<std::vector<SubscriptionAppleModel>> m_state;
    SubscriptionPlanListModel m_plans;
    PurchaseState m_purchaseState = PurchaseState::None;
    QString m_purchaseMessage;
    std::chrono::milliseconds m_interval{1000};
    int m_attempts = 0;
    quint64 m_generation = 0;
};

} // namespace quenvia
