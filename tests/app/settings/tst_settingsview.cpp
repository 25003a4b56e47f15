#include "ApiTestSupport.h"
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
// current user the settings screen is given.
class SettingsFixture : public ScreenFixture
{
    Q_OBJECT

public:
    // Signed in as the demo account's adult, with the settings screen opened from a page.
    Q_INVOKABLE void signInAndOpen()
    {
        m_server.clearScripts();
        const auto pair = m_server.demo()->signIn(devserver::DemoBackend::kDemoPhone);
        TokenStore::saveAuthInfo(QString::fromStdString(pair.accessToken), QString::fromStdString(pair.refreshToken));
        ProfileModel profile;
        profile.name = QStringLiteral("Андрей");
        m_userInfo.setProfile(profile);
        m_coordinator.popToRoot();
        m_coordinator.push(QuenviaRoute::movie(QUuid::createUuid()));
        m_coordinator.push(QuenviaRoute::settings());
    }
    Q_INVOKABLE bool signedIn() const { return TokenStore::getAuthInfo().has_value(); }
    // The account answers with an error while failing.
    Q_INVOKABLE void failAccount(bool failing)
    {
        if (failing)
            m_server.on("GET", "/v1/account", json(R"({"message":"down"})", 503));
        else
            m_server.clearScripts();
    }
    // The account answers without any device.
    Q_INVOKABLE void answerAccountWithoutDevices()
    {
        m_server.on("GET", "/v1/account",
                    json(R"({"id":"6f9619ff-8b86-d011-b42d-00cf4fc964ff","createdDate":"2029-01-01T00:00:00Z",)"
                         R"("devices":[],"subscriptions":[]})"));
    }
};

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable() { m_screen.applicationAvailable(); }
    void qmlEngineAvailable(QQmlEngine *engine) { m_screen.engineAvailable(engine); }

private:
    ScreenQuickSetup<SettingsFixture> m_screen;
};

QUICK_TEST_MAIN_WITH_SETUP(settingsview, Setup)
#include "tst_settingsview.moc"
