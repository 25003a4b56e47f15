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
// current user the subscription screen is given.
class SubscriptionFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quenvia::NavigationCoordinator *coordinator READ coordinator CONSTANT)
    Q_PROPERTY(quenvia::UserInfo *userInfo READ userInfo CONSTANT)

public:
    SubscriptionFixture()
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

    Q_INVOKABLE void signIn(bool subscriber)
    {
        const char *phone = subscriber ? devserver::DemoBackend::kPremiumPhone : devserver::DemoBackend::kDemoPhone;
        m_server.demo()->setSubscribed(devserver::DemoBackend::kDemoPhone, false);
        const auto pair = m_server.demo()->signIn(phone);
        AuthService::saveAuthInfo(QString::fromStdString(pair.accessToken), QString::fromStdString(pair.refreshToken));
        m_server.clearRequests();
    }
    Q_INVOKABLE void subscribe() { m_server.demo()->setSubscribed(devserver::DemoBackend::kDemoPhone, true); }
    Q_INVOKABLE int statusRequests() const { return m_server.count("GET", "/v1/subscriptions/status/plus"); }
    // The film page, its player, and the subscription screen the player opened.
    Q_INVOKABLE void openFromPlayer()
    {
        m_coordinator.popToRoot();
        const QUuid film = QUuid::createUuid();
        m_coordinator.push(QuenviaRoute::movie(film));
        m_coordinator.push(Routes::vodPlayer(film));
        m_coordinator.push(QuenviaRoute::subscriptions());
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
        m_fixture = std::make_unique<SubscriptionFixture>();
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), m_fixture.get());
    }

private:
    std::unique_ptr<SubscriptionFixture> m_fixture;
};

QUICK_TEST_MAIN_WITH_SETUP(subscriptionview, Setup)
#include "tst_subscriptionview.moc"
