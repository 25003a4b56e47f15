#pragma once
#include "viewmodels/login/LoginViewModelBase.h"
#include "models/AuthModel.h"
#include "viewmodels/common/ViewModelState.h"

#include <QDateTime>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace quenvia {

class SignInProvider;

// The sign-in start screen: a device code to confirm on another device (shown
// as text and as a QR code of the site's code page), its status asked every
// 5 s while the screen is on show, a new code once the shown one has expired,
// and the platform-account sign-in where the platform has one. A confirmed
// code or a platform sign-in continues as the new token's profile and closes
// the screen.
class AuthViewModel : public quenvia::LoginViewModelBase
{
    Q_OBJECT
    Q_PROPERTY(quenvia::ViewModelStatus::Status status READ status NOTIFY stateChanged)
    // The code and the address of its page; empty until a code is loaded.
    Q_PROPERTY(QString code READ code NOTIFY stateChanged)
    Q_PROPERTY(QString url READ url NOTIFY stateChanged)
    Q_PROPERTY(bool platformSignInAvailable READ platformSignInAvailable CONSTANT)
    Q_PROPERTY(bool polling READ isPolling NOTIFY pollingChanged)

public:

    // On the services the app runs on (AppServices::current()).
    explicit AuthViewModel(QObject *parent = nullptr);
    explicit AuthViewModel(LoginCalls calls, QObject *parent = nullptr);
    ~AuthViewModel() override;

    const ViewModelState<AuthModel> &state() const { return m_state; }
    ViewModelStatus::Status status() const { return m_state.status(); }
    QString code() const;
    QString url() const;
    bool platformSignInAvailable() const;
    bool isPolling() const { return m_active; }
    QDateTime expireDate() const { return m_expireDate; }

    // The screen is on show: loads a code when there is none (or the shown one
    // has expired) and polls its status.
    Q_INVOKABLE void appear();
    // The screen is hidden or closing: the poll stops, and an answer still on
    // the way is dropped.
    Q_INVOKABLE void disappear();
    // The error view's retry: loads a code again.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void signInWithPlatformAccount();

    // The code page's address for a code.
    static QString codeUrl(const QString &code);

Q_SIGNALS:
    void stateChanged();
    void pollingChanged();

private:
    void signInAbandoned() override;
    QCoro::Task<> loadCode(quint64 generation);
    QCoro::Task<> poll(quint64 generation);
    QCoro::Task<> platformSignIn();
    void setState(ViewModelState<AuthModel> state);
    void scheduleNext(std::chrono::milliseconds delay);
    bool expired() const;
    // A child that owns the poll's requests: dropping it aborts them.
    QObject *requestOwner();

    ViewModelState<AuthModel> m_state;
    QDateTime m_expireDate;
    QTimer m_timer;
    // Moves on at every disappearance: work started before it is dropped.
    quint64 m_generation = 0;
    bool m_active = false;
    bool m_requestRunning = false;
    QPointer<QObject> m_requestOwner;
};

} // namespace quenvia
