#include "ApiTestSupport.h"
#include "demo/DemoBackend.h"
#include "services/AuthService.h"
#include "viewmodels/shell/NavigationCoordinator.h"
#include "viewmodels/shell/UserInfo.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

using namespace quenvia;
using namespace quenvia::test;

// The demo back end with a signed-in account, the navigation path and the
// current user the settings screen is given.
class SettingsFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quenvia::NavigationCoordinator *coordinator READ coordinator CONSTANT)
    Q_PROPERTY(quenvia::UserInfo *userInfo READ userInfo CONSTANT)

public:
    SettingsFixture()
    {
        TlsTrust::addCaCertificatesFromFile(caCertificatePath());
        BaseApiClient::setBaseUrl(m_server.baseUrl());
        HttpSession::shared().setInterceptor(std::make_shared<BearerTokenAdapter>([] {
            const auto pair = AuthService::getAuthInfo();
            return pair ? std::optional<QString>(pair->authToken) : std::nullopt;
        }));
    }

    NavigationCoordinator *coordinator() { return &m_coordinator; }
    UserInfo *userInfo() { return &m_userInfo; }

    // Signed in as the demo account's adult, with the settings screen opened from a page.
    Q_INVOKABLE void signInAndOpen()
    {
        m_server.clearScripts();
        const auto pair = m_server.demo()->signIn(devserver::DemoBackend::kDemoPhone);
        AuthService::saveAuthInfo(QString::fromStdString(pair.accessToken), QString::fromStdString(pair.refreshToken));
        ProfileModel profile;
        profile.name = QStringLiteral("Андрей");
        m_userInfo.setProfile(profile);
        m_coordinator.popToRoot();
        m_coordinator.push(QuenviaRoute::movie(QUuid::createUuid()));
        m_coordinator.push(QuenviaRoute::settings());
    }
    Q_INVOKABLE bool signedIn() const { return AuthService::getAuthInfo().has_value(); }
    // The account answers with an error while failing.
    Q_INVOKABLE void failAccount(bool failing)
    {
        if (failing)
            m_server.on("GET", "/v1/account", json(R"({"message":"down"})", 503));
        else
            m_server.clearScripts();
    }
    // Where a screenshot goes when QUENVIA_SHOTS_DIR is set; "" otherwise.
    Q_INVOKABLE QString shotPath(const QString &name) const
    {
        const QString dir = qEnvironmentVariable("QUENVIA_SHOTS_DIR");
        return dir.isEmpty() ? QString() : QDir(dir).absoluteFilePath(name + QStringLiteral(".png"));
    }

private:
    ScriptedServer m_server{true};
    NavigationCoordinator m_coordinator;
    UserInfo m_userInfo;
};

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable()
    {
        // Never the user's own keyring: the token pair stays in memory.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("DISPLAY");
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        m_fixture = std::make_unique<SettingsFixture>();
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), m_fixture.get());
    }

private:
    std::unique_ptr<SettingsFixture> m_fixture;
};

QUICK_TEST_MAIN_WITH_SETUP(settingsview, Setup)
#include "tst_settingsview.moc"
