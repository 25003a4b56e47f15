/*
 * Builds a phone number digit by digit and, once it validates, takes the user to the code screen.
 * appear() runs prefill() once; it may suspend for anonymous tokens and for the country, then sets
 * the dialling prefix and the region sendCode() validates against. sendCode() hands the E.164 form
 * to send(), which reuses a recent code or requests a new one by call. The sent codes in
 * calls().codes are shared with the code screen, so a new one is recorded before navigating.
 */
#include "viewmodels/login/AuthByPhoneViewModel.h"

#include "api/AccessTokenAdapter.h"
#include "api/AuthApiClient.h"
#include "extensions/DateExtensions.h"
#include "helpers/PhoneNumberHelper.h"
#include "storage/TokenStore.h"
#include "services/AppServices.h"
#include "services/CountryService.h"
#include "services/LoginCodes.h"
#include "viewmodels/login/AuthPhoneCodeViewModel.h"
#include "viewmodels/login/LoginTexts.h"
#include "viewmodels/common/ResendCountdown.h"

#include <QDebug>

namespace quenvia {

AuthByPhoneViewModel::AuthByPhoneViewModel(QObject *parent)
    : AuthByPhoneViewModel(LoginCalls::from(AppServices::current()), parent)
{
}

AuthByPhoneViewModel::AuthByPhoneViewModel(LoginCalls calls, QObject *parent)
    : LoginViewModelBase(0, std::move(calls), parent)
{
}

void AuthByPhoneViewModel::setPhone(const QString &phone)
{
    if (phone == m_phone)
        return;
    m_phone = phone;
    Q_EMIT phoneChanged();
}

int AuthByPhoneViewModel::digitCount() const
{
    // Counts without the leading plus, so "+7912" gives 4 and a bare "+" gives 0.
    return int(m_phone.size()) - (m_phone.startsWith(QLatin1Char('+')) ? 1 : 0);
}

void AuthByPhoneViewModel::appear()
{
    if (m_prefillStarted)
        return;
    // Set before prefill() first suspends, so a second appear() cannot start another lookup.
    m_prefillStarted = true;
    prefill();
}

QCoro::Task<> AuthByPhoneViewModel::prefill()
{
    // The view model may be destroyed while a request is awaited; members are touched afterwards
    // only if this pointer is still set.
    const QPointer<AuthByPhoneViewModel> self(this);
    std::optional<qint64> countryId = TokenStore::getCountryId();
    if (!countryId && !TokenStore::getAuthInfo()) {
        // Nothing stored yet (right after a sign-out): the anonymous tokens the
        // next request would obtain name the country.
        co_await AccessTokenAdapter::shared()->authorizeAnonymously();
        if (!self)
            co_return;
        countryId = TokenStore::getCountryId();
    }
    if (!countryId)
        co_return;
    // Never throws: without the list the number simply starts with "+".
    const std::optional<CountryDto> country = co_await CountryService(this).getCountry(*countryId);
    if (!self || !country)
        co_return;
    // Stored even when the prefix is not applied below, because sendCode() validates against it
    // whatever the user typed.
    m_regionCode = country->codeIso2;
    // Digits the user typed meanwhile are kept.
    if (m_phone == QLatin1String("+"))
        setPhone(PhoneNumberHelper::diallingPrefix(country->phoneCode));
}

void AuthByPhoneViewModel::typeDigit(int digit)
{
    // Ignored rather than reported: values outside 0 to 9, typing while busy, and a sixteenth
    // digit.
    if (digit < 0 || digit > 9 || isBusy() || digitCount() >= maxDigits)
        return;
    setMessage({});
    setPhone(m_phone + QChar(u'0' + digit));
}

void AuthByPhoneViewModel::deleteDigit()
{
    // The zero check keeps the plus sign, so prefill() and digitCount() can rely on it.
    if (isBusy() || digitCount() == 0)
        return;
    setMessage({});
    setPhone(m_phone.chopped(1));
}

void AuthByPhoneViewModel::sendCode()
{
    if (isBusy())
        return;
    // Until prefill() has found the country, m_regionCode is empty and the number is checked
    // without a region.
    const std::optional<QString> number = PhoneNumberHelper::validE164(m_phone, m_regionCode);
    if (!number) {
        setMessage(LoginTexts::invalidPhone());
        return;
    }
    send(*number);
}

void AuthByPhoneViewModel::openCodeScreen(const QString &number, const QDateTime &lastCallDate)
{
    if (NavigationCoordinator *navigation = coordinator())
        navigation->push(QuenviaRoute::authCode(number, lastCallDate));
}

QCoro::Task<> AuthByPhoneViewModel::send(QString number)
{
    // A code that went to this number less than the wait ago still counts: asking
    // again shows its countdown and sends nothing.
    if (const auto sent = calls().codes->last(number);
        sent && sent->date.msecsTo(now()) < qint64(ResendCountdown::durationSeconds) * 1000) {
        // Passing the original date keeps the wait running instead of restarting it: with a 60 s
        // wait and a code sent 20 s ago, 40 s remain.
        openCodeScreen(number, sent->date);
        co_return;
    }
    if (!co_await deliverCode(AuthApiClient(this).sendPhoneCode(number)))
        co_return;
    const QDateTime sentAt = DateExtensions::reformatted(now());
    // Recorded before the screen opens, because that screen looks the number up to learn the
    // channel, and a later send() finds the date here.
    calls().codes->record(number, {sentAt, LoginCodes::Channel::Call});
    openCodeScreen(number, sentAt);
}

} // namespace quenvia
