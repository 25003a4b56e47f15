#include "viewmodels/login/AuthPhoneCodeViewModel.h"

#include "api/ApiError.h"
#include "api/AuthApiClient.h"
#include "extensions/DateExtensions.h"
#include "helpers/DeviceInfoHelper.h"
#include "services/AuthService.h"
#include "viewmodels/login/LoginTexts.h"

#include <QDebug>

namespace quenvia {

AuthPhoneCodeViewModel::AuthPhoneCodeViewModel(QObject *parent) : LoginViewModelBase(3, parent)
{
    connect(&m_countdown, &ResendCountdown::secondsLeftChanged, this, [this] {
        Q_EMIT secondsLeftChanged();
        Q_EMIT canResendChanged();
    });
    connect(this, &LoginViewModelBase::busyChanged, this, &AuthPhoneCodeViewModel::canResendChanged);
}

void AuthPhoneCodeViewModel::setPhone(const QString &phone)
{
    if (phone == m_phone)
        return;
    m_phone = phone;
    Q_EMIT phoneChanged();
}

void AuthPhoneCodeViewModel::setLastCallDate(const QDateTime &date)
{
    if (date == m_countdown.lastCallDate())
        return;
    m_countdown.setLastCallDate(date);
    if (m_shown)
        m_countdown.start();
    Q_EMIT lastCallDateChanged();
}

void AuthPhoneCodeViewModel::setCode(const QString &code)
{
    if (code == m_code)
        return;
    m_code = code;
    Q_EMIT codeChanged();
}

void AuthPhoneCodeViewModel::appear()
{
    m_shown = true;
    m_countdown.start();
}

void AuthPhoneCodeViewModel::disappear()
{
    m_shown = false;
    m_countdown.stop();
}

void AuthPhoneCodeViewModel::typeDigit(int digit)
{
    if (digit < 0 || digit > 9 || isBusy() || isSigningIn() || m_code.size() >= codeDigits)
        return;
    setMessage({});
    setCode(m_code + QChar(u'0' + digit));
    if (m_code.size() == codeDigits)
        signIn(m_code);
}

void AuthPhoneCodeViewModel::deleteDigit()
{
    if (isBusy() || m_code.isEmpty())
        return;
    setMessage({});
    setCode(m_code.chopped(1));
}

QCoro::Task<> AuthPhoneCodeViewModel::signIn(QString code)
{
    const QPointer<AuthPhoneCodeViewModel> self(this);
    setBusy(true);
    try {
        const JwtTokenResponse tokens = co_await AuthApiClient(this).loginByPhone(
            m_phone, code, DeviceInfoHelper::deviceInfo(AuthService::getDeviceId()));
        if (!self)
            co_return;
        co_await finishSignIn(tokens);
    } catch (const ApiError &error) {
        if (!self || error.kind() == ApiError::Kind::cancelled)
            co_return;
        qInfo().noquote() << "Error when login by phone";
        setBusy(false);
        setCode({});
        // The service answers a wrong or lapsed code with a client error.
        const std::optional<int> status = error.httpStatus();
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
    const AuthApiClient client(this);
    QCoro::Task<bool> send = channel == Channel::Sms        ? client.sendSmsCode(m_phone)
                             : channel == Channel::WhatsApp ? client.sendWhatsappCode(m_phone)
                                                            : client.sendPhoneCode(m_phone);
    if (!co_await deliverCode(std::move(send)))
        co_return;
    setCode({});
    setMessage(LoginTexts::codeSent());
    setLastCallDate(DateExtensions::reformatted(m_countdown.now()));
}

} // namespace quenvia
