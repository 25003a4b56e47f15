#include "viewmodels/shell/Environment.h"

namespace quenvia {

Environment &Environment::instance()
{
    static Environment environment;
    return environment;
}

void Environment::publish(NavigationCoordinator *coordinator, UserInfo *userInfo)
{
    m_coordinator = coordinator;
    m_userInfo = userInfo;
    Q_EMIT changed();
}

void Environment::withdraw(const NavigationCoordinator *coordinator)
{
    if (m_coordinator != coordinator)
        return;
    m_coordinator = nullptr;
    m_userInfo = nullptr;
    Q_EMIT changed();
}

} // namespace quenvia
