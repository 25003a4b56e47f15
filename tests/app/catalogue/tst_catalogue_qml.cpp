// The catalogue screens inside the content root, against the demo back end over loopback HTTPS.
#include "DemoFixtures.h"
#include "DemoQuickSetup.h"

#include "services/AuthService.h"
#include "viewmodels/shell/UserInfo.h"

#include <demo/DemoBackend.h>

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

// What the tests set up: the start-up view model, and a signed-in session of a demo profile.
class Fixtures : public quenvia::test::DemoFixtures
{
    Q_OBJECT
public:
    using DemoFixtures::DemoFixtures;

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
};

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine) { m_demo.engineAvailable(engine); }
    void cleanupTestCase() { m_demo.cleanup(); }

private:
    quenvia::test::DemoQuickSetup<Fixtures> m_demo;
};

QUICK_TEST_MAIN_WITH_SETUP(catalogue, Setup)
#include "tst_catalogue_qml.moc"
