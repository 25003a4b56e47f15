#pragma once
#include "viewmodels/common/DigitPadModel.h"
#include "viewmodels/login/LoginViewModelBase.h"

#include <QDateTime>

#include <functional>

namespace quenvia {

// The phone-number sign-in: the number starts with "+" and the dialling code
// of the country the token names (anonymous tokens are obtained first when
// none are stored), is typed on the digit pad (or a keyboard),
// is checked for that country before anything is sent, and a code is asked
// for by a call; once the service has taken the request the code screen opens.
// While the wait after the last code to that number runs, asking again only
// opens the code screen with its countdown.
class AuthByPhoneViewModel : public quenvia::LoginViewModelBase
{
    Q_OBJECT
    Q_PROPERTY(QString phone READ phone NOTIFY phoneChanged)
    Q_PROPERTY(quenvia::DigitPadModel *digits READ digits CONSTANT)

public:
    // The longest number E.164 allows, in digits.
    static constexpr int maxDigits = 15;

    // On the services the app runs on (AppServices::current()).
    explicit AuthByPhoneViewModel(QObject *parent = nullptr);
    explicit AuthByPhoneViewModel(LoginCalls calls, QObject *parent = nullptr);

    QString phone() const { return m_phone; }
    DigitPadModel *digits() { return &m_digits; }
    // The ISO code of the country the number is checked for; empty until known.
    QString regionCode() const { return m_regionCode; }

    // The screen is on show: the first time, the dialling code is put in front.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void typeDigit(int digit);
    // Removes the last digit; the "+" stays.
    Q_INVOKABLE void deleteDigit();
    // Checks the number and has the code sent by a call; a second press while
    // one is on the way does nothing.
    Q_INVOKABLE void sendCode();

Q_SIGNALS:
    void phoneChanged();

private:
    QCoro::Task<> prefill();
    QCoro::Task<> send(QString number);
    void openCodeScreen(const QString &number, const QDateTime &lastCallDate);
    void setPhone(const QString &phone);
    int digitCount() const;

    DigitPadModel m_digits;
    QString m_phone = QStringLiteral("+");
    QString m_regionCode;
    bool m_prefillStarted = false;
};

} // namespace quenvia
