#pragma once
#include "viewmodels/subscriptions/SubscriptionPlanListModel.h"
#include "dto/auth/OnetimeTokenResponse.h"
#include "dto/subscription/SubscriptionDto.h"
#include "dto/subscription/SubscriptionStatusDto.h"
#include "models/SubscriptionModel.h"
#include "viewmodels/common/ViewModelState.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quenvia {

struct AppServices;

// What the subscription screen needs of the service; from() gives the API
// clients and the token store.
struct SubscriptionsCalls
{
    std::function<QCoro::Task<std::vector<SubscriptionDto>>()> loadOffers;
    std::function<QCoro::Task<OnetimeTokenResponse>()> onetimeToken;
    std::function<QCoro::Task<SubscriptionStatusDto>(QString uri)> status;
    std::function<QCoro::Task<bool>()> refreshToken;
    std::function<bool()> isAuthorized;

    static SubscriptionsCalls from(const AppServices &services);
};

// Behind the subscription screen: the service's plans with their prices, the
// account's active subscription, the web link shown as a QR code, and, while
// the account has no active subscription and the screen is shown, a status
// check every few seconds that notices a purchase made on the web site.
class SubscriptionsViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quenvia::ViewModelStatus::Status state READ status NOTIFY stateChanged)
    Q_PROPERTY(quenvia::SubscriptionPlanListModel *plans READ plans CONSTANT)
    Q_PROPERTY(bool hasActiveSubscription READ hasActiveSubscription NOTIFY stateChanged)
    Q_PROPERTY(QString providerText READ providerText NOTIFY stateChanged)
    Q_PROPERTY(QString webLink READ webLink NOTIFY webLinkChanged)
    Q_PROPERTY(bool isCheckingStatus READ isCheckingStatus NOTIFY isCheckingStatusChanged)

public:
    explicit SubscriptionsViewModel(QObject *parent = nullptr);
    SubscriptionsViewModel(SubscriptionsCalls calls, QObject *parent = nullptr);

    const ViewModelState<SubscriptionModel> &state() const { return m_state; }
    ViewModelStatus::Status status() const { return m_state.status(); }
    SubscriptionPlanListModel *plans() { return &m_plans; }
    bool hasActiveSubscription() const;
    QString providerText() const;
    QString webLink() const { return m_webLink; }
    bool isCheckingStatus() const { return m_pollTimer.isActive(); }

    // Price texts in English instead of Russian (the viewer's language choice).
    void setEnglishPrices(bool english) { m_english = english; }
    void setStatusCheckInterval(std::chrono::milliseconds interval) { m_pollTimer.setInterval(interval); }
    // How long after a subscription turned active the detail pages renew the
    // token before they load.
    static constexpr std::chrono::minutes tokenRefreshWindow{10};
    // The end of that window for a subscription that turned active now.
    static QDateTime refreshWindowEnd();

    // The screen became the visible top page: loads when idle, checks the
    // status while there is no active subscription.
    Q_INVOKABLE void appear();
    // Hidden or closed: no more checks, a check under way changes nothing.
    Q_INVOKABLE void disappear();
    // The error view's retry.
    Q_INVOKABLE void retry();

Q_SIGNALS:
    void stateChanged();
    void webLinkChanged();
    void isCheckingStatusChanged();
    // The account's subscription is active now: the screen records the date
    // and closes every pushed screen.
    void subscriptionActivated(const QDateTime &checkUntil);

private:
    QCoro::Task<> load(quint64 generation);
    QCoro::Task<> checkStatus(quint64 generation);
    void setState(ViewModelState<SubscriptionModel> state);
    void updateStatusChecks();

    SubscriptionsCalls m_calls;
    ViewModelState<SubscriptionModel> m_state;
    SubscriptionPlanListModel m_plans;
    QStringList m_statusUris;
    QString m_webLink;
    QTimer m_pollTimer;
    bool m_english = false;
    bool m_visible = false;
    bool m_checkInFlight = false;
    bool m_activated = false;
    bool m_statusErrorLogged = false;
    // Moves on with every load and every disappearance, so late answers are dropped.
    quint64 m_generation = 0;
};

} // namespace quenvia
