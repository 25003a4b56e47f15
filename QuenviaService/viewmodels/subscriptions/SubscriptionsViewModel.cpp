/*
 * Loads the plans, the account's subscription state and a web link for the subscription screen,
 * then polls until a purchase made elsewhere shows up. appear() starts load() from idle; a load
 * that succeeds fills the rows, status URIs and link before it publishes the loaded state, and
 * updateStatusChecks() then decides whether the timer runs. A timer tick enters checkStatus(),
 * which ends the polling once a URI answers active. Both coroutines compare their generation with
 * m_generation after a wait, so leaving the screen silences them.
 */
#include "viewmodels/subscriptions/SubscriptionsViewModel.h"

#include "viewmodels/subscriptions/SubscriptionOffers.h"
#include "api/AuthApiClient.h"
#include "api/SubscriptionApiClient.h"
#include "constants/UrlsConst.h"
#include "services/AppServices.h"
#include "services/AuthService.h"
#include "storage/TokenStore.h"

#include <QDebug>
#include <QLocale>
#include <QPointer>

namespace quenvia {

namespace {

QCoro::Task<std::vector<SubscriptionDto>> loadOffersFromService()
{
    // The co_await keeps the temporary client alive in the coroutine frame until the answer is in;
    // handing back its task directly would destroy the client first. The two wrappers below do the
    // same.
    co_return co_await SubscriptionApiClient().getSubscriptions();
}

QCoro::Task<OnetimeTokenResponse> onetimeTokenFromService()
{
    co_return co_await AuthApiClient().generateOnetimeToken();
}

QCoro::Task<SubscriptionStatusDto> statusFromService(QString uri)
{
    co_return co_await SubscriptionApiClient().getStatus(uri);
}

// Empty without a trial price. A price of "1 ₽" ending on 5 March 2030 gives "Пробный период: 1 ₽
// до 5 марта 2030"; without an end date the text stops after the price.
QString trialText(const SubscriptionQuenviaModel &plan)
{
    if (!plan.trialPrice)
        return {};
    QString text = plan.trialPrice.value();
    if (plan.trialEndDate)
        text += QStringLiteral(" до ") + QLocale(QLocale::Russian).toString(plan.trialEndDate->date(), QStringLiteral("d MMMM yyyy"));
    return QStringLiteral("Пробный период: ") + text;
}

} // namespace

SubscriptionsCalls SubscriptionsCalls::from(const AppServices &)
{
    // Positional, so the order must follow the fields of SubscriptionsCalls.
    return {loadOffersFromService, onetimeTokenFromService, statusFromService, [] { return AuthService::refreshToken(); },
            [] { return TokenStore::isAuthorized(); }};
}

SubscriptionsViewModel::SubscriptionsViewModel(QObject *parent)
    : SubscriptionsViewModel(SubscriptionsCalls::from(AppServices::current()), parent)
{
    // Only this constructor follows the system language; with injected calls the prices stay
    // Russian until setEnglishPrices().
    const QLocale system;
    m_english = system.language() == QLocale::English;
}

SubscriptionsViewModel::SubscriptionsViewModel(SubscriptionsCalls calls, QObject *parent)
    : QObject(parent)
    , m_calls(std::move(calls))
    , m_webLink(UrlsConst::siteUrl)
{
    m_pollTimer.setInterval(std::chrono::seconds(5));
    connect(&m_pollTimer, &QTimer::timeout, this, [this] { checkStatus(m_generation); });
}

QDateTime SubscriptionsViewModel::refreshWindowEnd()
{
    return QDateTime::currentDateTimeUtc().addSecs(
        std::chrono::duration_cast<std::chrono::seconds>(tokenRefreshWindow).count());
}

bool SubscriptionsViewModel::hasActiveSubscription() const
{
    const SubscriptionModel *model = m_state.value();
    // m_activated covers the time after polling found the subscription, when the loaded model
    // still says there is none.
    return m_activated || (model && model->hasActiveSubscription);
}

QString SubscriptionsViewModel::providerText() const
{
    const SubscriptionModel *model = m_state.value();
    if (!model || !model->hasActiveSubscription)
        return {};
    return SubscriptionOffers::providerText(model->paymentProvider.value_or(PaymentProviders::none));
}

void SubscriptionsViewModel::appear()
{
    m_visible = true;
    if (m_state.isIdle())
        load(++m_generation);
    updateStatusChecks();
}

void SubscriptionsViewModel::disappear()
{
    m_visible = false;
    ++m_generation;
    // The dropped check returns before it clears the flag, which would block the checks of the
    // next visit.
    m_checkInFlight = false;
    updateStatusChecks();
    // A load cut short loads again the next time the screen is shown.
    if (m_state.isLoading())
        setState(ViewModelState<SubscriptionModel>::idle());
}

void SubscriptionsViewModel::retry()
{
    setState(ViewModelState<SubscriptionModel>::idle());
    if (m_visible)
        load(++m_generation);
}

void SubscriptionsViewModel::setState(ViewModelState<SubscriptionModel> state)
{
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

void SubscriptionsViewModel::updateStatusChecks()
{
    const bool wanted = m_visible && !m_activated && m_state.value() && !m_state.value()->hasActiveSubscription
        && !m_statusUris.isEmpty() && m_calls.isAuthorized();
    // Starting a running timer again would push its next tick back, and the signal is for real
    // changes only.
    if (wanted == m_pollTimer.isActive())
        return;
    if (wanted)
        m_pollTimer.start();
    else
        m_pollTimer.stop();
    Q_EMIT isCheckingStatusChanged();
}

QCoro::Task<> SubscriptionsViewModel::load(quint64 generation)
{
    // The view model may be destroyed during a wait, so self is tested before m_generation is
    // read.
    QPointer<SubscriptionsViewModel> self(this);
    using State = ViewModelState<SubscriptionModel>;
    setState(State::loading());

    std::vector<SubscriptionDto> offers;
    try {
        offers = co_await m_calls.loadOffers();
    } catch (...) {
        if (!self || generation != m_generation)
            co_return;
        qInfo().noquote() << "Error when load subscriptions";
        setState(State::failed(std::current_exception()));
        co_return;
    }
    if (!self || generation != m_generation)
        co_return;

    std::optional<OnetimeTokenResponse> token;
    // Signed out or after a failed request, webLink() gets an empty optional and the load still
    // succeeds.
    if (m_calls.isAuthorized()) {
        try {
            token = co_await m_calls.onetimeToken();
        } catch (...) {
            if (!self || generation != m_generation)
                co_return;
            // The site root still lets the viewer sign in there by hand.
            qInfo().noquote() << "Error when generate onetime token";
        }
        if (!self || generation != m_generation)
            co_return;
    }

    SubscriptionModel model = SubscriptionOffers::buildModel(offers, QDateTime::currentDateTimeUtc(), m_english);
    std::vector<SubscriptionPlanListModel::Row> rows;
    for (size_t i = 0; i < model.quenviaSubscriptions.size(); ++i) {
        const SubscriptionQuenviaModel &plan = model.quenviaSubscriptions[i];
        QString alternates;
        // Matches the plan to its offer by URI. There is no break, so the last match with a web
        // price wins; with none the alternates stay empty.
        for (const SubscriptionDto &offer : offers)
            for (const SubscriptionPlanDto &dto : offer.subscriptionPlans)
                if (dto.uri == plan.uri)
                    if (const auto price = SubscriptionOffers::webPrice(dto))
                        alternates = SubscriptionOffers::alternatesText(*price, m_english);
        rows.push_back({plan.id.toString(QUuid::WithoutBraces), plan.title, plan.descriptionText, plan.price,
                        trialText(plan), alternates});
    }
    // Rows and link are in place before the loaded state is announced, so listeners find them
    // ready; updateStatusChecks() needs both the status URIs and the loaded model.
    m_plans.setRows(std::move(rows));
    m_statusUris = SubscriptionOffers::statusUris(offers);
    const QString link = SubscriptionOffers::webLink(UrlsConst::siteUrl, token);
    if (link != m_webLink) {
        m_webLink = link;
        Q_EMIT webLinkChanged();
    }
    setState(State::loaded(std::move(model)));
    updateStatusChecks();
}

QCoro::Task<> SubscriptionsViewModel::checkStatus(quint64 generation)
{
    // A check still waiting for its answer is not started again by the next tick.
    if (m_checkInFlight || m_activated)
        co_return;
    QPointer<SubscriptionsViewModel> self(this);
    m_checkInFlight = true;
    bool active = false;
    // A copy, since a load may replace m_statusUris while an answer is awaited.
    const QStringList uris = m_statusUris;
    for (const QString &uri : uris) {
        try {
            const SubscriptionStatusDto answer = co_await m_calls.status(uri);
            if (!self || generation != m_generation)
                co_return;
            m_statusErrorLogged = false;
            if (answer.status == SubscriptionStatus::active) {
                active = true;
                break;
            }
        } catch (...) {
            if (!self || generation != m_generation)
                co_return;
            // Said once per run of failures; the checks go on.
            if (!m_statusErrorLogged)
                qInfo().noquote() << "Error when check subscription status";
            m_statusErrorLogged = true;
        }
    }
    m_checkInFlight = false;
    if (!active)
        co_return;

    // Set first: it makes updateStatusChecks() stop the timer and hasActiveSubscription() true for
    // the listeners of stateChanged.
    m_activated = true;
    updateStatusChecks();
    Q_EMIT stateChanged();
    // Taken before the renewal, so the wait counts against the window: active at 12:00 gives 12:10
    // however long the token takes.
    const QDateTime checkUntil = refreshWindowEnd();
    // The new token carries the subscription; the pages opened next get it.
    try {
        co_await m_calls.refreshToken();
    } catch (...) {
        // The pages renew the token themselves within the window.
    }
    if (!self || generation != m_generation)
        co_return;
    Q_EMIT subscriptionActivated(checkUntil);
}

} // namespace quenvia
