#pragma once
#include "viewmodels/settings/SettingsCalls.h"
#include "models/SettingsModel.h"
#include "viewmodels/common/ViewModelState.h"
#include "viewmodels/settings/DeviceListModel.h"
#include "viewmodels/shell/NavigationCoordinator.h"
#include "viewmodels/shell/UserInfo.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <memory>

namespace quenvia {

class SignInProvider;

// Behind the settings screen: the account's devices other than browsers, this
// app's version, linking the platform account where the platform has one, and
// signing out on this device. Signing out removes the stored pair for good
// before anything else changes: when the keychain cannot confirm that (locked,
// not answering) nothing is cleared and the screen says so. A second press
// while a sign-out or a link runs does nothing. Main thread only; every
// coroutine checks that the object lives on after each suspension.
class SettingsViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quenvia::NavigationCoordinator *coordinator READ coordinator WRITE setCoordinator NOTIFY
                   coordinatorChanged)
    Q_PROPERTY(quenvia::UserInfo *userInfo READ userInfo WRITE setUserInfo NOTIFY userInfoChanged)
    // The device list's load.
    Q_PROPERTY(quenvia::ViewModelStatus::Status state READ status NOTIFY stateChanged)
    Q_PROPERTY(quenvia::DeviceListModel *devices READ devices CONSTANT)
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
    Q_PROPERTY(bool isAppleConnected READ isAppleConnected NOTIFY stateChanged)
    // Whether this platform has an account that could be linked at all (not on Linux).
    Q_PROPERTY(bool platformAccountAvailable READ platformAccountAvailable CONSTANT)
    // The platform offers an account to link and the account has none linked yet.
    Q_PROPERTY(bool canLinkPlatformAccount READ canLinkPlatformAccount NOTIFY stateChanged)
    Q_PROPERTY(bool isSigningOut READ isSigningOut NOTIFY isSigningOutChanged)
    Q_PROPERTY(bool isLinking READ isLinking NOTIFY isLinkingChanged)
    // "" when there is nothing to say.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

public:
    // On the services the app runs on (AppServices::current()).
    explicit SettingsViewModel(QObject *parent = nullptr);
    explicit SettingsViewModel(SettingsCalls calls, QObject *parent = nullptr);
    ~SettingsViewModel() override;

    NavigationCoordinator *coordinator() const { return m_coordinator; }
    void setCoordinator(NavigationCoordinator *coordinator);
    UserInfo *userInfo() const { return m_userInfo; }
    void setUserInfo(UserInfo *userInfo);

    const ViewModelState<SettingsModel> &state() const { return m_state; }
    ViewModelStatus::Status status() const { return m_state.status(); }
    DeviceListModel *devices() { return &m_devices; }
    QString appVersion() const { return m_appVersion; }
    bool isAppleConnected() const;
    bool platformAccountAvailable() const;
    bool canLinkPlatformAccount() const;
    bool isSigningOut() const { return m_signingOut; }
    bool isLinking() const { return m_linking; }
    QString message() const { return m_message; }

    // This application's short version, "1.0" when the build gives none.
    static QString currentAppVersion();

    // Loads the account's devices when idle.
    Q_INVOKABLE void loadData();
    // The error view's retry.
    Q_INVOKABLE void retry();
    // Signs out on this device: the stored pair (keychain and cache), the
    // stored favourites and the current user go, then the screen closes.
    Q_INVOKABLE void signOut();
    // Links the platform account to the signed-in account; nothing where the platform has none.
    Q_INVOKABLE void linkPlatformAccount();

Q_SIGNALS:
    void coordinatorChanged();
    void userInfoChanged();
    void stateChanged();
    void isSigningOutChanged();
    void isLinkingChanged();
    void messageChanged();
    // The sign-out is complete and the screen is closing.
    void signedOut();

private:
    QCoro::Task<> load(quint64 generation);
    QCoro::Task<> runSignOut();
    QCoro::Task<> runLink();
    void setState(ViewModelState<SettingsModel> state);
    void setSigningOut(bool signingOut);
    void setLinking(bool linking);
    void setMessage(const QString &message);

    SettingsCalls m_calls;
    QPointer<NavigationCoordinator> m_coordinator;
    QPointer<UserInfo> m_userInfo;
    ViewModelState<SettingsModel> m_state;
    DeviceListModel m_devices;
    const QString m_appVersion;
    bool m_signingOut = false;
    bool m_linking = false;
    QString m_message;
    // Moves on with every load, so a late answer of an earlier one is dropped.
    quint64 m_generation = 0;
};

} // namespace quenvia
