#pragma once
#include "viewmodels/common/DigitEntry.h"
#include "viewmodels/common/DigitPadModel.h"
#include "viewmodels/common/ResendCountdown.h"
#include "viewmodels/login/LoginViewModelBase.h"

#include <QDateTime>

#include <optional>

namespace quenvia {

// The entry of the code sent to the phone: four digits on the digit pad (the
// sign-in starts when the fourth is typed), a resend by call, SMS or WhatsApp
// once 60 s have passed since the last call, and on success the code, phone
// and start screens close together. The last code sent to each number is
// kept for the run, so the wait and the way the code went outlive the screen.
class AuthPhoneCodeViewModel : public quenvia::LoginViewModelBase
{
    Q_OBJECT
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(QDateTime lastCallDate READ lastCallDate WRITE setLastCallDate NOTIFY lastCallDateChanged)
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)
    Q_PROPERTY(int codeLength READ codeLength CONSTANT)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY secondsLeftChanged)
    Q_PROPERTY(bool canResend READ canResend NOTIFY canResendChanged)
    // How the last code went to the number, and what the screen says about it.
    Q_PROPERTY(quenvia::AuthPhoneCodeViewModel::Channel channel READ channel NOTIFY channelChanged)
    Q_PROPERTY(QString deliveryText READ deliveryText NOTIFY deliveryTextChanged)
    Q_PROPERTY(quenvia::DigitPadModel *digits READ digits CONSTANT)

public:
    static constexpr int codeDigits = 4;
    enum class Channel { Call, Sms, WhatsApp };
    Q_ENUM(Channel)

    // The code screen's text for a code sent to the number by the channel.
    static QString deliveryTextFor(Channel channel, const QString &phone);

    // On the services the app runs on (AppServices::current()).
    explicit AuthPhoneCodeViewModel(QObject *parent = nullptr);
    // The countdown runs on the calls' clock.
    explicit AuthPhoneCodeViewModel(LoginCalls calls, QObject *parent = nullptr);

    ResendCountdown &countdown() { return m_countdown; }

    QString phone() const { return m_phone; }
    void setPhone(const QString &phone);
    QDateTime lastCallDate() const { return m_countdown.lastCallDate(); }
    void setLastCallDate(const QDateTime &date);
    QString code() const { return m_code.text(); }
    int codeLength() const { return codeDigits; }
    int secondsLeft() const { return m_countdown.secondsLeft(); }
    bool canResend() const { return secondsLeft() == 0 && !isBusy(); }
    DigitPadModel *digits() { return &m_digits; }
    Channel channel() const { return m_channel; }
    QString deliveryText() const { return deliveryTextFor(m_channel, m_phone); }

    // The countdown runs while the screen is on show.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void typeDigit(int digit);
    Q_INVOKABLE void deleteDigit();
    // Sends a new code; nothing while the countdown runs or a request is on the way.
    Q_INVOKABLE void resend(quenvia::AuthPhoneCodeViewModel::Channel channel);

Q_SIGNALS:
    void phoneChanged();
    void lastCallDateChanged();
    void codeChanged();
    void secondsLeftChanged();
    void canResendChanged();
    void channelChanged();
    void deliveryTextChanged();

private:
    QCoro::Task<> signIn(QString code);
    QCoro::Task<> sendAgain(Channel channel);
    void setChannel(Channel channel);

    DigitPadModel m_digits;
    ResendCountdown m_countdown;
    QString m_phone;
    Channel m_channel = Channel::Call;
    DigitEntry m_code{codeDigits};
};

} // namespace quenvia
