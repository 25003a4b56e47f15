#pragma once
#include "viewmodels/shell/NavigationCoordinator.h"
#include "viewmodels/shell/UserInfo.h"

#include <QObject>
#include <QPointer>


namespace quenvia {

// What every screen below the content root takes from its surroundings: the
// navigation coordinator and the current user. The content root publishes
// its own while it exists; both are null before it is shown.
class Environment : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quenvia::NavigationCoordinator *coordinator READ coordinator NOTIFY changed)
    Q_PROPERTY(quenvia::UserInfo *userInfo READ userInfo NOTIFY changed)

public:
    static Environment &instance();

    NavigationCoordinator *coordinator() const { return m_coordinator; }
    UserInfo *userInfo() const { return m_userInfo; }
    void publish(NavigationCoordinator *coordinator, UserInfo *userInfo);
    // Withdraws the pair if it is still the published one.
    void withdraw(const NavigationCoordinator *coordinator);

Q_SIGNALS:
    void changed();

private:
    Environment() = default;

    QPointer<NavigationCoordinator> m_coordinator;
    QPointer<UserInfo> m_userInfo;
};

} // namespace quenvia
