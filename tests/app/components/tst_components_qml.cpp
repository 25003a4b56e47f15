/*
 * Runs the QML component tests with a scripted HTTPS server. The application hook prepares the
 * cache, trust and server; the engine hook then passes the server's address to QML, so the server
 * must exist by then.
 */
#include "ScriptedServer.h"
#include "TestPaths.h"
#include "api/TlsTrust.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

// The shared components against pictures from a local HTTPS peer that the app trusts.
class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable()
    {
        // Must come before the cache path is looked up: it redirects the standard locations, and
        // without it the removal below would delete from the user's real cache.
        QStandardPaths::setTestModeEnabled(true);
        // Every run starts with a cold picture cache.
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/pictures"))
            .removeRecursively();
        quenvia::TlsTrust::shared()->addCaCertificatesFromFile(quenvia::test::caCertificatePath());
        m_server = std::make_unique<quenvia::test::ScriptedServer>();
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->rootContext()->setContextProperty(QStringLiteral("testMediaBase"), m_server->baseUrl());
    }
    void cleanupTestCase() { m_server.reset(); }

private:
    std::unique_ptr<quenvia::test::ScriptedServer> m_server;
};

QUICK_TEST_MAIN_WITH_SETUP(components, Setup)
#include "tst_components_qml.moc"
