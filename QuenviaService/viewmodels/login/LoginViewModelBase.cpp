/*
 * Carries a sign-in from a stored token pair to a chosen profile and closed screens.
 * finishSignIn() saves the pair and runs continueAsProfile(), which loads the profiles, picks one,
 * looks for a promotion, updates the user and pops the screens. A failed profile load or a failed
 * sign-out raises m_canRetrySignIn, and retrySignIn() enters continueAsProfile() again without a
 * new pair. m_signingIn spans the whole attempt, while m_busy also covers a code send in
 * deliverCode().
 */
#include "viewmodels/login/LoginViewModelBase.h"

#include "api/AccountApiClient.h"
#include "api/ApiError.h"
#include "dto/account/AccountDto.h"
#include "extensions/DateFormatter.h"
#include "services/AlertCenter.h"
#include "storage/TokenStore.h"
#include "services/FavoritesService.h"
#include "viewmodels/login/LoginTexts.h"

#include <QDebug>

#include <algorithm>

namespace quenvia {

LoginViewModelBase::LoginViewModelBase(int popCount, LoginCalls calls, QObject *parent)
    : QObject(parent), m_popCount(popCount), m_calls(std::move(calls))
{
}

QDateTime LoginViewModelBase::now() const
{
    // An injected clock wins; without one the time is the system's, in UTC.
    return m_calls.clock ? m_calls.clock() : QDateTime::currentDateTimeUtc();
}

void LoginViewModelBase::setCoordinator(NavigationCoordinator *coordinator)
{
    // As in the setters below, an unchanged value emits nothing, so bindings are not evaluated
    // again for no reason.
    if (coordinator == m_coordinator)
        return;
    m_coordinator = coordinator;
    Q_EMIT coordinatorChanged();
}

void LoginViewModelBase::setUserInfo(UserInfo *userInfo)
{
    if (userInfo == m_userInfo)
        return;
    m_userInfo = userInfo;
    Q_EMIT userInfoChanged();
}

void LoginViewModelBase::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void LoginViewModelBase::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    Q_EMIT messageChanged();
}

void LoginViewModelBase::retrySignIn()
{
    // The busy check matters as much as the flag: a second run would ask for the profiles twice
    // and could close the screens twice.
    if (!m_canRetrySignIn || m_busy)
        return;
    continueAsProfile();
}

std::optional<QString> LoginViewModelBase::promoMessage(const AccountDto &account)
{
    for (const SubscriptionDto &subscription : account.subscriptions) {
        // A missing isPromo counts as false, and a promotion the user does not hold is passed
        // over.
        if (!subscription.isPromo.value_or(false) || !subscription.userSubscription)
            continue;
        const UserSubscriptionDto &own = *subscription.userSubscription;
        if (own.status != SubscriptionStatus::active)
            continue;
        // The first match ends the search, so an account with two active promotions gets one
        // notice, in list order.
        return LoginTexts::promoSubscription() + DateFormatter::shortDate(own.billingCycleEndDate);
    }
    return std::nullopt;
}

QCoro::Task<bool> LoginViewModelBase::deliverCode(QCoro::Task<bool> send)
{
    const QPointer<LoginViewModelBase> self(this);
    setBusy(true);
    setMessage({});
    const bool delivered = co_await std::move(send);
    // The view model may have been destroyed during the wait, so this check must precede any use
    // of a member.
    if (!self)
        co_return false;
    setBusy(false);
    if (!delivered) {
        qInfo().noquote() << "Error when send phone code";
        setMessage(LoginTexts::sendFailed());
    }
    co_return delivered;
}

QCoro::Task<> LoginViewModelBase::finishSignIn(JwtTokenResponse tokens)
{
    if (m_signingIn)
        co_return;
    // Raised before the first suspension, so a second pair arriving during the profile load is
    // dropped. A failed load leaves it raised.
    m_signingIn = true;
    // Must come before continueAsProfile(), which reads the profile id back from TokenStore.
    TokenStore::saveAuthInfo(tokens.accessToken, tokens.refreshToken);
    co_await continueAsProfile();
}

QCoro::Task<> LoginViewModelBase::continueAsProfile()
{
    const QPointer<LoginViewModelBase> self(this);
    setBusy(true);
    setMessage({});
    // Taken back at the start of each run, so the retry offer is not shown while a retry is under
    // way.
    if (m_canRetrySignIn) {
        m_canRetrySignIn = false;
        Q_EMIT canRetrySignInChanged();
    }

    std::vector<ProfileDto> profiles;
    try {
        profiles = co_await AccountApiClient(this).getProfiles();
    } catch (const ApiError &error) {
        // A cancelled request ends here without a message or a retry offer.
        if (!self || error.kind() == ApiError::Kind::cancelled)
            co_return;
        qInfo().noquote() << "Error when load profiles";
        setBusy(false);
        setMessage(LoginTexts::profilesFailed());
        m_canRetrySignIn = true;
        Q_EMIT canRetrySignInChanged();
        co_return;
    }
    if (!self)
        co_return;
    if (profiles.empty()) {
        // As at start-up: an account without profiles cannot be used, so the session goes.
        // The keychain may wait for its bounded time: not on the screen's thread.
        const bool removed = co_await TokenStore::removeAuthInfoForGoodOffThread();
        if (!self)
            co_return;
        setBusy(false);
        if (!removed) {
            // Nothing was cleared: the retry takes the profile step, and the sign-out, again.
            qInfo().noquote() << "Error when removing AuthInfo from device storage";
            setMessage(LoginTexts::noProfilesSignOutFailed());
            m_canRetrySignIn = true;
            Q_EMIT canRetrySignInChanged();
            co_return;
        }
        // The next account or profile must not see this one's favourites.
        if (!FavoritesService::clearStoredFavorites())
            qInfo().noquote() << "Error when removing the stored favorites";
        // Lowered before signInAbandoned(), so an override that begins a new sign-in is not turned
        // away by finishSignIn().
        m_signingIn = false;
        setMessage(LoginTexts::noProfiles());
        signInAbandoned();
        co_return;
    }

    // The profile the new token names; the first one when it names none of the list.
    const std::optional<QUuid> named = TokenStore::getProfileId();
    auto chosen = std::find_if(profiles.begin(), profiles.end(),
                               [&named](const ProfileDto &profile) { return named && profile.id == *named; });
    if (chosen == profiles.end())
        chosen = profiles.begin();
    const ProfileModel profile = ProfileModel::fromDto(*chosen);

    // The promotion notice is a courtesy: without the account the sign-in still completes.
    std::optional<QString> promo;
    try {
        const AccountDto account = co_await AccountApiClient(this).getAccount();
        promo = promoMessage(account);
    } catch (const ApiError &error) {
        // Cancellation stops the sign-in here; another ApiError leaves promo empty and the steps
        // below still run.
        if (!self || error.kind() == ApiError::Kind::cancelled)
            co_return;
        qInfo().noquote() << "Error when load account";
    }
    if (!self)
        co_return;

    // The profile is set before signedIn() goes out, so its listeners already find the new user.
    // Both this pointer and the coordinator are QPointers and may have become null during the
    // waits.
    if (m_userInfo)
        m_userInfo->setProfile(profile);
    if (promo)
        AlertCenter::instance().post(QVariantMap{{NotificationConst::titleKey, *promo}});
    Q_EMIT signedIn();
    if (m_coordinator) {
        if (m_popCount == 1)
            m_coordinator->pop();
        else
            m_coordinator->popCount(m_popCount);
    }
}

} // namespace quenvia
