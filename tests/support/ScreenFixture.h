#pragma once
// The base of a screen test's fixture over the demo back end: the scripted server (the clients talk
// to it with the stored session's bearer), the navigation path and the current user the screen is
// given, and where its screenshots go. ScreenQuickSetup.h hands it to QML.
#include "ScriptedServer.h"

#include "viewmodels/shell/NavigationCoordinator.h"
#include "viewmodels/shell/UserInfo.h"

#include <QObject>

namespace quenvia::test {

class ScreenFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quenvia::NavigationCoordinator *coordinator READ coordinator CONSTANT)
    Q_PROPERTY(quenvia::UserInfo *userInfo READ userInfo CONSTANT)

public:
    ScreenFixture();

    NavigationCoordinator *coordinator() { return &m_coordinator; }
    UserInfo *userInfo() { return &m_userInfo; }

    // Where a screenshot goes when QUENVIA_SHOTS_DIR is set; "" otherwise.
    Q_INVOKABLE QString shotPath(const QString &name) const;

protected:
    ScriptedServer m_server{true};
    NavigationCoordinator m_coordinator;
    UserInfo m_userInfo;
};

} // namespace quenvia::test
