#pragma once
// What the Qt Quick tests of the screens share: one in-process demo back end for the whole run, the
// API pointed at it with the test CA and signed out, the test's fixtures object as the context
// property "fixtures", and the remote's key map on the application. Header only: the support
// library itself has no QML.
#include "TestKeychains.h"
#include "ScriptedServer.h"
#include "TestPaths.h"

#include "api/BaseApiClient.h"
#include "api/TlsTrust.h"
#include "services/AuthService.h"
#include "shell/RemoteKeyMap.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>

#include <memory>

namespace quenvia::test {

// Fixtures: a QObject made from the server (`Fixtures(ScriptedServer &)`), as DemoFixtures is.
template<typename Fixtures>
class DemoQuickSetup
{
public:
    // From the set-up object's qmlEngineAvailable(); the server and the fixtures are made once.
    void engineAvailable(QQmlEngine *engine)
    {
        if (!m_server) {
            m_server = std::make_unique<ScriptedServer>(true);
            TlsTrust::shared()->addCaCertificatesFromFile(caCertificatePath());
            BaseApiClient::setBaseUrl(m_server->baseUrl());
            useWorkingKeychain();
            AuthService::logout();
            m_fixtures = std::make_unique<Fixtures>(*m_server);
        }
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->rootContext()->setContextProperty(QStringLiteral("fixtures"), m_fixtures.get());
        QCoreApplication::instance()->installEventFilter(&m_keyMap);
    }

    // From cleanupTestCase(): the fixtures go before the engine.
    void cleanup() { m_fixtures.reset(); }

private:
    std::unique_ptr<ScriptedServer> m_server;
    std::unique_ptr<Fixtures> m_fixtures;
    RemoteKeyMap m_keyMap;
};

} // namespace quenvia::test
