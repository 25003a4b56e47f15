#pragma once
#include "viewmodels/profiles/ProfilesCalls.h"
#include "models/ProfileModel.h"
#include "viewmodels/common/ViewModelState.h"
#include "viewmodels/profiles/ProfileListModel.h"
#include "viewmodels/shell/NavigationCoordinator.h"
#include "viewmodels/shell/UserInfo.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <vector>

namespace quenvia {

// The profile list: the account's profiles as cards, a switch to another
// profile (only through the PIN screen while the current profile is a child's
// with a PIN code), the PIN code of a child's profile for an adult, and the
// way to the web site's profile management. A switch changes nothing here
// until the server has taken it; a second press while one runs does nothing.
// Main thread only; every coroutine checks that the object lives on after each
// suspension.
class ProfilesViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quenvia::NavigationCoordinator *coordinator READ coordinator WRITE setCoordinator NOTIFY
                   coordinatorChanged)
    Q_PROPERTY(quenvia::UserInfo *userInfo READ userInfo WRITE setUserInfo NOTIFY userInfoChanged)
    Q_PROPERTY(quenvia::ViewModelStatus::Status state READ state NOTIFY stateChanged)
    Q_PROPERTY(quenvia::ProfileListModel *profiles READ profiles CONSTANT)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    // "" when there is nothing to say.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    // The card the user is on (-1: none, or the "Добавить" card) and what it allows.
    Q_PROPERTY(int chosenRow READ chosenRow WRITE setChosenRow NOTIFY chosenChanged)
    Q_PROPERTY(bool chosenCanEdit READ chosenCanEdit NOTIFY chosenChanged)
    Q_PROPERTY(bool chosenHasPinCode READ chosenHasPinCode NOTIFY chosenChanged)

public:
    // On the services the app runs on (AppServices::current()).
    explicit ProfilesViewModel(QObject *parent = nullptr);
    explicit ProfilesViewModel(ProfilesCalls calls, QObject *parent = nullptr);

    NavigationCoordinator *coordinator() const { return m_coordinator; }
    void setCoordinator(NavigationCoordinator *coordinator);
    UserInfo *userInfo() const { return m_userInfo; }
    void setUserInfo(UserInfo *userInfo);
    ViewModelStatus::Status state() const { return m_state.status(); }
    ProfileListModel *profiles() { return &m_profiles; }
    bool isBusy() const { return m_busy; }
    QString message() const { return m_message; }
    int chosenRow() const { return m_chosenRow; }
    void setChosenRow(int row);
    bool chosenCanEdit() const;
    bool chosenHasPinCode() const;

    // Loads the profiles (from idle: shows loading).
    Q_INVOKABLE void loadData();
    Q_INVOKABLE void retry();
    // The screen is on show again after a covering screen closed: the list is
    // read again in place (a PIN code may have changed).
    Q_INVOKABLE void reappear();
    // The card of that row was chosen.
    Q_INVOKABLE void selectProfile(int row);
    // Opens the PIN screen that sets, changes or removes that child's PIN code.
    Q_INVOKABLE void editPinCode(int row);
    Q_INVOKABLE void editProfiles();

Q_SIGNALS:
    void coordinatorChanged();
    void userInfoChanged();
    void stateChanged();
    void busyChanged();
    void messageChanged();
    void chosenChanged();

private:
    QCoro::Task<> load(bool quietly);
    QCoro::Task<> switchTo(ProfileModel profile);
    void publish(std::vector<ProfileModel> profiles);
    void setState(ViewModelState<bool> state);
    void setBusy(bool busy);
    void setMessage(const QString &message);
    // Whether leaving the current profile needs its PIN code.
    bool currentIsLocked() const;

    ProfilesCalls m_calls;
    QPointer<NavigationCoordinator> m_coordinator;
    QPointer<UserInfo> m_userInfo;
    ViewModelState<bool> m_state;
    ProfileListModel m_profiles;
    bool m_busy = false;
    bool m_loading = false;
    int m_chosenRow = -1;
    QString m_message;
};

} // namespace quenvia
