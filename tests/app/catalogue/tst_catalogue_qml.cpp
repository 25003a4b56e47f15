// The catalogue screens inside the content root, against the demo back end over loopback HTTPS.
#include "ScriptedServer.h"
#include "TestPaths.h"

#include "api/BaseApiClient.h"
#include "api/TlsTrust.h"
#include "services/AuthService.h"
#include "shell/RemoteKeyMap.h"
#include "viewmodels/shell/AppViewModel.h"
#include "viewmodels/shell/UserInfo.h"

#include <demo/DemoBackend.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

// What the tests set up: the start-up view model, and a signed-in session of a demo profile.
class Fixtures : public QObject
{
    Q_OBJECT
public:
    explicit Fixtures(quenvia::test::ScriptedServer &server) : m_server(server) {}

    // The real start-up load against the demo back end (anonymous tokens).
    Q_INVOKABLE quenvia::AppViewModel *startUp()
    {
        auto *viewModel = new quenvia::AppViewModel(this);
        viewModel->loadData();
        return viewModel;
    }

    // Stores a token pair of the demo account's profile and makes it the current one.
    Q_INVOKABLE void signIn(quenvia::UserInfo *userInfo, const QString &phone, const QString &name, bool isChild)
    {
        const std::string profileId = m_server.demo()->profileIdOf(phone.toStdString(), name.toStdString());
        const auto pair = m_server.demo()->signIn(phone.toStdString(), profileId);
        quenvia::AuthService::saveAuthInfo(QString::fromStdString(pair.accessToken),
                                           QString::fromStdString(pair.refreshToken));
        quenvia::ProfileModel profile;
        profile.id = QUuid::fromString(QString::fromStdString(profileId));
        profile.name = name;
        profile.isChild = isChild;
        userInfo->setProfile(profile);
    }

    Q_INVOKABLE void signOut(quenvia::UserInfo *userInfo)
    {
        quenvia::AuthService::logout();
        userInfo->clear();
    }

    // The requests to one path so far.
    Q_INVOKABLE int requests(const QString &path) const { return m_server.count("GET", path.toStdString()); }

private:
    quenvia::test::ScriptedServer &m_server;
};

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        if (!m_server) {
            m_server = std::make_unique<quenvia::test::ScriptedServer>(true);
            quenvia::TlsTrust::addCaCertificatesFromFile(quenvia::test::caCertificatePath());
            quenvia::BaseApiClient::setBaseUrl(m_server->baseUrl());
            quenvia::AuthService::logout();
            m_fixtures = std::make_unique<Fixtures>(*m_server);
        }
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->rootContext()->setContextProperty(QStringLiteral("fixtures"), m_fixtures.get());
        qApp->installEventFilter(&m_keyMap);
    }

    void cleanupTestCase() { m_fixtures.reset(); }

private:
    std::unique_ptr<quenvia::test::ScriptedServer> m_server;
    std::unique_ptr<Fixtures> m_fixtures;
    quenvia::RemoteKeyMap m_keyMap;
};

QUICK_TEST_MAIN_WITH_SETUP(catalogue, Setup)
#include "tst_catalogue_qml.moc"
