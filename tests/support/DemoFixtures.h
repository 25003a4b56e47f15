#pragma once
// The base of a DemoQuickSetup test's fixtures: the demo back end they ask, and the real start-up
// load against it.
#include "ScriptedServer.h"

#include "viewmodels/shell/AppViewModel.h"

#include <QObject>

namespace quenvia::test {

class DemoFixtures : public QObject
{
    Q_OBJECT

public:
    explicit DemoFixtures(ScriptedServer &server) : m_server(server) {}

    // The real start-up load against the demo back end (anonymous tokens).
    Q_INVOKABLE quenvia::AppViewModel *startUp();

protected:
    ScriptedServer &m_server;
};

} // namespace quenvia::test
