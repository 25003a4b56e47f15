#pragma once
#include "dto/auth/JwtTokenResponse.h"
#include "models/ProfileModel.h"
#include "viewmodels/shell/NavigationCoordinator.h"
#include "viewmodels/login/LoginCalls.h"
#include "viewmodels/shell/UserInfo.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace quenvia {

struct AccountDto;

// What the sign-in screens share: the coordinator and the current user they
// act on, the busy flag that makes a second press do nothing while a sign-in
// or a code send runs, the last message for the user, and the end of a
// successful sign-in (store the pair, load the profiles, continue as the
// profile the new token names, announce a promotion, close the screens).
// Main thread only; every coroutine checks that the object lives on after
// each suspension.
class LoginViewModelBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quenvia::NavigationCoordinator *coordinator READ coordinator WRITE setCoordinator NOTIFY
                   coordinatorChanged)
    Q_PROPERTY(quenvia::UserInfo *userInfo READ userInfo WRITE setUserInfo NOTIFY userInfoChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    // "" when there is nothing to say.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    // The pair is stored but the profiles could not be loaded: retrySignIn() goes on from there.
    Q_PROPERTY(bool canRetrySignIn READ canRetrySignIn NOTIFY canRetrySignInChanged)

public:
    NavigationCoordinator *coordinator() const { return m_coordinator; }
    void setCoordinator(NavigationCoordinator *coordinator);
    UserInfo *userInfo() const { return m_userInfo; }
    void setUserInfo(UserInfo *userInfo);
    bool isBusy() const { return m_busy; }
    QString message() const { return m_message; }
    bool canRetrySignIn() const { return m_canRetrySignIn; }

    // Loads the profiles again after a failed load; nothing otherwise.
    Q_INVOKABLE void retrySignIn();

    // The promotion notice for an account, when one of its subscriptions is an
    // active promotion: the notice text with the end of its billing cycle.
    static std::optional<QString> promoMessage(const AccountDto &account);

Q_SIGNALS:
    void coordinatorChanged();
    void userInfoChanged();
    void busyChanged();
    void messageChanged();
    void canRetrySignInChanged();
    // The sign-in is complete: the profile is the current one and the screens are closing.
    void signedIn();

protected:
    // popCount: how many screens a successful sign-in closes.
    LoginViewModelBase(int popCount, LoginCalls calls, QObject *parent);

    const LoginCalls &calls() const { return m_calls; }
    QDateTime now() const;

    void setBusy(bool busy);
    void setMessage(const QString &message);
    // Whether a sign-in has reached its end (or is on the way): later token pairs are ignored.
    bool isSigningIn() const { return m_signingIn; }

    // Runs one code send as the screen's action: busy while it runs, an
    // undelivered send logged and said. True once the service took it; false
    // also when the view model went away meanwhile (then touch nothing).
    QCoro::Task<bool> deliverCode(QCoro::Task<bool> send);

    // Stores the pair as this device's session and continues as its profile.
    // Runs once per view model; a second pair is ignored.
    QCoro::Task<> finishSignIn(JwtTokenResponse tokens);

    // The account turned out to have no profiles and its session is gone: whatever the
    // sign-in used up (a device code) may be offered anew. Also after a retry of that step.
    virtual void signInAbandoned() {}

private:
    QCoro::Task<> continueAsProfile();

    const int m_popCount;
    const LoginCalls m_calls;
    QPointer<NavigationCoordinator> m_coordinator;
    QPointer<UserInfo> m_userInfo;
    bool m_busy = false;
    QString m_message;
    bool m_canRetrySignIn = false;
    bool m_signingIn = false;
};

} // namespace quenvia
