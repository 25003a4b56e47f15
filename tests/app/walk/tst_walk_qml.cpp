// Every screen with rows or grids, walked with the remote's arrow keys inside the content root,
// against the demo back end over loopback HTTPS.
#include "DemoFixtures.h"
#include "DemoQuickSetup.h"

#include "demo/DemoBackend.h"
#include "models/ProfileModel.h"
#include "services/AuthService.h"
#include "storage/TokenStore.h"
#include "viewmodels/shell/UserInfo.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

class Fixtures : public quenvia::test::DemoFixtures
{
    Q_OBJECT
public:
    using DemoFixtures::DemoFixtures;

    // Stores a token pair of the demo account's adult profile and makes it the current one.
    Q_INVOKABLE void signIn(quenvia::UserInfo *userInfo)
    {
        const std::string phone = devserver::DemoBackend::kDemoPhone;
        const QString name = QStringLiteral("Андрей");
        const std::string profileId = m_server.demo()->profileIdOf(phone, name.toStdString());
        const auto pair = m_server.demo()->signIn(phone, profileId);
        quenvia::TokenStore::saveAuthInfo(QString::fromStdString(pair.accessToken),
                                           QString::fromStdString(pair.refreshToken));
        quenvia::ProfileModel profile;
        profile.id = QUuid::fromString(QString::fromStdString(profileId));
        profile.name = name;
        userInfo->setProfile(profile);
    }

    Q_INVOKABLE void signOut(quenvia::UserInfo *userInfo)
    {
        quenvia::AuthService::logout();
        if (userInfo)
            userInfo->clear();
    }

    // Demo catalogue ids by fixture key ("f01", "s03", "p01").
    Q_INVOKABLE QString assetId(const QString &key) const
    {
        const auto *asset = m_server.demo()->catalogue().assetByKey(key.toStdString());
        return asset ? QString::fromStdString(asset->id) : QString();
    }
    Q_INVOKABLE QString personId(const QString &key) const
    {
        const auto *person = m_server.demo()->catalogue().personByKey(key.toStdString());
        return person ? QString::fromStdString(person->id) : QString();
    }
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

QUICK_TEST_MAIN_WITH_SETUP(walk, Setup)
#include "tst_walk_qml.moc"
