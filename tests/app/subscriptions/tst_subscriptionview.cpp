/*
 * Prepares the Qt Quick test of the subscription screen: the fixture signs an account in on the
 * demo back end, switches its subscription on and counts the status requests. Setup passes Quick
 * Test's application and engine callbacks on to ScreenQuickSetup, which is built around that
 * fixture.
 */
#include "ScreenFixture.h"
#include "ScreenQuickSetup.h"
#include "demo/DemoBackend.h"
#include "storage/TokenStore.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

using namespace quenvia;
using namespace quenvia::test;

// The demo back end with a signed-in account, the navigation path and the
// current user the subscription screen is given.
class SubscriptionFixture : public ScreenFixture
{
    Q_OBJECT

public:
    Q_INVOKABLE void signIn(bool subscriber)
    {
        const char *phone = subscriber ? devserver::DemoBackend::kPremiumPhone : devserver::DemoBackend::kDemoPhone;
        // Runs for either account, so a subscribe() from an earlier test does not carry over into
        // this one.
        m_server.demo()->setSubscribed(devserver::DemoBackend::kDemoPhone, false);
        const auto pair = m_server.demo()->signIn(phone);
        TokenStore::saveAuthInfo(QString::fromStdString(pair.accessToken), QString::fromStdString(pair.refreshToken));
        // Comes last, so statusRequests() counts from after the sign-in.
        m_server.clearRequests();
    }
    Q_INVOKABLE void subscribe() { m_server.demo()->setSubscribed(devserver::DemoBackend::kDemoPhone, true); }
    Q_INVOKABLE int statusRequests() const { return m_server.count("GET", "/v1/subscriptions/status/plus"); }
    // The film page, its player, and the subscription screen the player opened.
    Q_INVOKABLE void openFromPlayer()
    {
        // Popping first leaves just the three pushes below above the root, whatever an earlier
        // test had opened.
        m_coordinator.popToRoot();
        const QUuid film = QUuid::createUuid();
        m_coordinator.push(QuenviaRoute::movie(film));
        m_coordinator.push(Routes::vodPlayer(film));
        m_coordinator.push(QuenviaRoute::subscriptions());
    }
};

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable() { m_screen.applicationAvailable(); }
    void qmlEngineAvailable(QQmlEngine *engine) { m_screen.engineAvailable(engine); }

private:
    ScreenQuickSetup<SubscriptionFixture> m_screen;
};

QUICK_TEST_MAIN_WITH_SETUP(subscriptionview, Setup)
#include "tst_subscriptionview.moc"
