/*
 * Collects the digits of a sent code, signs in with them and resends the code on request.
 * typeDigit() feeds m_code and starts signIn() once the entry is full; resend() goes through
 * sendAgain(), which records the new code in calls().codes and moves the countdown. setPhone()
 * reads the same record to choose the channel whose text is shown. Typing and resending are
 * refused while the model is busy or signing in.
 */
#include "viewmodels/login/AuthPhoneCodeViewModel.h"

#include "api/ApiError.h"
#include "api/AuthApiClient.h"
#include "extensions/DateExtensions.h"
#include "helpers/DeviceInfoHelper.h"
#include "services/AppServices.h"
#include "services/LoginCodes.h"
#include "storage/TokenStore.h"
#include "viewmodels/login/LoginTexts.h"

#include <QDebug>

namespace quenvia {

namespace {

// The code screen lists its channels in the order the sent codes keep them.
AuthPhoneCodeViewModel::Channel channelOf(LoginCodes::Channel channel)
{
    switch (channel) {
    case LoginCodes::Channel::Sms:
        return AuthPhoneCodeViewModel::Channel::Sms;
    case LoginCodes::Channel::WhatsApp:
        return AuthPhoneCodeViewModel::Channel::WhatsApp;
    case LoginCodes::Channel::Call:
        // Call leaves the switch and shares the final return, which also covers a value outside
        // the enumerators.
        break;
    }
    return AuthPhoneCodeViewModel::Channel::Call;
}

LoginCodes::Channel sentBy(AuthPhoneCodeViewModel::Channel channel)
{
    switch (channel) {
    case AuthPhoneCodeViewModel::Channel::Sms:
        return LoginCodes::Channel::Sms;
    case AuthPhoneCodeViewModel::Channel::WhatsApp:
        return LoginCodes::Channel::WhatsApp;
    case AuthPhoneCodeViewModel::Channel::Call:
        break;
    }
    return LoginCodes::Channel::Call;
}

} // namespace

QString AuthPhoneCodeViewModel::deliveryTextFor(Channel channel, const QString &phone)
{
    switch (channel) {
    case Channel::Sms:
        return LoginTexts::sentBySms().arg(phone);
    case Channel::WhatsApp:
        return LoginTexts::sentByWhatsApp().arg(phone);
    case Channel::Call:
        break;
    }
    return LoginTexts::sentByCall().arg(phone);
}

AuthPhoneCodeViewModel::AuthPhoneCodeViewModel(QObject *parent)
    : AuthPhoneCodeViewModel(LoginCalls::from(AppServices::current()), parent)
{
}

AuthPhoneCodeViewModel::AuthPhoneCodeViewModel(LoginCalls calls, QObject *parent)
    : LoginViewModelBase(3, std::move(calls), parent)
{
    // Without a clock in the calls the countdown keeps its own. Sharing one matters because the
    // dates it measures from are taken on the calls' clock.
    if (this->calls().clock)
        m_countdown.setClock(this->calls().clock);
    // canResend() is computed from the seconds left and the busy flag, so both this signal and
    // busyChanged below have to announce it.
    connect(&m_countdown, &ResendCountdown::secondsLeftChanged, this, [this] {
        Q_EMIT secondsLeftChanged();
        Q_EMIT canResendChanged();
    });
    connect(this, &LoginViewModelBase::busyChanged, this, &AuthPhoneCodeViewModel::canResendChanged);
    connect(&m_code, &DigitEntry::changed, this, &AuthPhoneCodeViewModel::codeChanged);
    // deliveryText() is put together from the phone and the channel on each read; a change of
    // either one makes the shown text stale.
    connect(this, &AuthPhoneCodeViewModel::phoneChanged, this, &AuthPhoneCodeViewModel::deliveryTextChanged);
    connect(this, &AuthPhoneCodeViewModel::channelChanged, this, &AuthPhoneCodeViewModel::deliveryTextChanged);
}

void AuthPhoneCodeViewModel::setPhone(const QString &phone)
{
    if (phone == m_phone)
        return;
    m_phone = phone;
    Q_EMIT phoneChanged();
    // The code screen is opened after a call; a later resend may have gone another way.
    const std::optional<LoginCodes::Sent> sent = calls().codes->last(phone);
    // A number with no recorded code counts as called. This runs only when the phone really
    // changes, so setting the same number again keeps the current channel.
    setChannel(sent ? channelOf(sent->channel) : Channel::Call);
}

void AuthPhoneCodeViewModel::setChannel(Channel channel)
{
    if (channel == m_channel)
        return;
    m_channel = channel;
    Q_EMIT channelChanged();
}

void AuthPhoneCodeViewModel::setLastCallDate(const QDateTime &date)
{
    // An unchanged date leaves the countdown alone and emits nothing.
    if (date == m_countdown.lastCallDate())
        return;
    m_countdown.setLastCallDate(date);
    Q_EMIT lastCallDateChanged();
}

void AuthPhoneCodeViewModel::appear()
{
    m_countdown.start();
}

void AuthPhoneCodeViewModel::disappear()
{
    m_countdown.stop();
}

void AuthPhoneCodeViewModel::typeDigit(int digit)
{
    // Checked before the message is cleared, so a rejected key leaves the last error on show.
    if (isBusy() || isSigningIn() || !m_code.accepts(digit))
        return;
    setMessage({});
    // A true result means this digit completed the entry, so the sign-in starts without a separate
    // confirm step.
    if (m_code.type(digit))
        signIn(m_code.text());
}

void AuthPhoneCodeViewModel::deleteDigit()
{
    if (isBusy() || m_code.isEmpty())
        return;
    setMessage({});
    m_code.erase();
}

// The code is taken by value: the coroutine keeps its own copy while suspended, whatever happens
// to m_code.
QCoro::Task<> AuthPhoneCodeViewModel::signIn(QString code)
{
    const QPointer<AuthPhoneCodeViewModel> self(this);
    setBusy(true);
    try {
        const JwtTokenResponse tokens = co_await AuthApiClient(this).loginByPhone(
            m_phone, code, DeviceInfoHelper::deviceInfo(TokenStore::getDeviceId()));
        // The screen may have closed during the request; nothing of this object may be used then.
        if (!self)
            co_return;
        // The code is spent: a new sign-in with this number may ask for one at once.
        calls().codes->forget(m_phone);
        co_await finishSignIn(tokens);
    } catch (const ApiError &error) {
        if (!self || error.kind() == ApiError::Kind::cancelled)
            co_return;
        qInfo().noquote() << "Error when login by phone";
        setBusy(false);
        // Emptied so the user can type a fresh code at once; a full entry would have to be deleted
        // digit by digit.
        m_code.clear();
        // The service answers a wrong or lapsed code with a client error.
        const std::optional<int> status = error.httpStatus();
        // A 401 reads as a wrong code, while a 503 or a failure with no HTTP status reads as a
        // general sign-in failure.
        const bool refused = status && *status >= 400 && *status < 500;
        setMessage(refused ? LoginTexts::wrongCode() : LoginTexts::signInFailed());
    }
}

void AuthPhoneCodeViewModel::resend(Channel channel)
{
    if (!canResend() || isSigningIn())
        return;
    sendAgain(channel);
}

QCoro::Task<> AuthPhoneCodeViewModel::sendAgain(Channel channel)
{
    // A local of the coroutine, so the client stays alive until deliverCode() below has finished
    // with the request.
    const AuthApiClient client(this);
    QCoro::Task<bool> send = channel == Channel::Sms        ? client.sendSmsCode(m_phone)
                             : channel == Channel::WhatsApp ? client.sendWhatsappCode(m_phone)
                                                            : client.sendPhoneCode(m_phone);
    // When delivery fails, the typed digits, the record, the channel and the countdown all stay as
    // they were.
    if (!co_await deliverCode(std::move(send)))
        co_return;
    m_code.clear();
    // Read from the countdown's clock, so the new date and the seconds left are measured on the
    // same time.
    const QDateTime sentAt = DateExtensions::reformatted(m_countdown.now());
    // Recorded with its channel so that reopening the screen for this number shows the right text
    // and wait.
    calls().codes->record(m_phone, {sentAt, sentBy(channel)});
    setChannel(channel);
    setMessage(LoginTexts::codeSent());
    setLastCallDate(sentAt);
}

} // namespace quenvia
