#pragma once
#include "viewmodels/login/DigitEntry.h"
#include "viewmodels/login/DigitPadModel.h"
#include "viewmodels/login/LoginViewModelBase.h"
#include "viewmodels/login/ResendCountdown.h"

#include <QDateTime>

namespace quenvia {

// The entry of the code sent to the phone: four digits on the digit pad (the
// sign-in starts when the fourth is typed), a resend by call, SMS or WhatsApp
// once 60 s have passed since the last call, and on success the code, phone
// and start screens close together.
class AuthPhoneCodeViewModel : public quenvia::LoginViewModelBase
{
    Q_OBJECT
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(QDateTime lastCallDate READ lastCallDate WRITE setLastCallDate NOTIFY lastCallDateChanged)
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)
    Q_PROPERTY(int codeLength READ codeLength CONSTANT)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY secondsLeftChanged)
    Q_PROPERTY(bool canResend READ canResend NOTIFY canResendChanged)
    Q_PROPERTY(quenvia::DigitPadModel *digits READ digits CONSTANT)

public:
    static constexpr int codeDigits = 4;
    enum class Channel { Call, Sms, WhatsApp };
    Q_ENUM(Channel)

    explicit AuthPhoneCodeViewModel(QObject *parent = nullptr);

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

private:
    QCoro::Task<> signIn(QString code);
    QCoro::Task<> sendAgain(Channel channel);

    DigitPadModel m_digits;
    ResendCountdown m_countdown;
    QString m_phone;
    DigitEntry m_code{codeDigits};
};

} // namespace quenvia
