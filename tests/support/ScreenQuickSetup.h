#pragma once
// What the Qt Quick tests of one screen over a ScreenFixture share: the fixture made once the engine
// exists, as the context property "fixture", and no access to the user's own keyring. Header only:
// the support library itself has no QML.
#include "TestKeychains.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtGlobal>

#include <memory>

namespace quenvia::test {

// Fixture: a ScreenFixture (or any QObject made with no arguments).
template<typename Fixture>
class ScreenQuickSetup
{
public:
    // From the set-up object's applicationAvailable(): never the user's own keyring, the token
    // pair stays in memory (a keyring that works, as far as the app can tell).
    void applicationAvailable()
    {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("DISPLAY");
        useWorkingKeychain();
    }

    // From the set-up object's qmlEngineAvailable().
    void engineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        m_fixture = std::make_unique<Fixture>();
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), m_fixture.get());
    }

private:
    std::unique_ptr<Fixture> m_fixture;
};

} // namespace quenvia::test
