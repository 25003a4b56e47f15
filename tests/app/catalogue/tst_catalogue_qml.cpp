// The catalogue screens inside the content root, against the demo back end over loopback HTTPS.
#include "CatalogueFixtures.h"
#include "DemoFixtures.h"
#include "DemoQuickSetup.h"

#include "services/AuthService.h"
#include "storage/TokenStore.h"
#include "viewmodels/shell/UserInfo.h"

#include <demo/DemoBackend.h>

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <vector>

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
        quenvia::TokenStore::saveAuthInfo(QString::fromStdString(pair.accessToken),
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

    // A collection of 95 whose first page of 40 arrives and whose later pages fail until
    // serveLaterPages(uri) is called.
    Q_INVOKABLE void failLaterPages(const QString &uri)
    {
        m_server.onSequence("GET", contentPath(uri),
                            std::vector<quenvia::test::ScriptedAnswer>{
                                quenvia::test::json(quenvia::test::text(collectionPage(1, 40))),
                                quenvia::test::json(R"({"message":"failed on purpose"})", 500)});
    }
    Q_INVOKABLE void serveLaterPages(const QString &uri)
    {
        m_server.on("GET", contentPath(uri), quenvia::test::json(quenvia::test::text(collectionPage(41, 40))));
    }
    Q_INVOKABLE void clearScripts() { m_server.clearScripts(); }

    // The requests to one path so far.
    Q_INVOKABLE int requests(const QString &path) const { return m_server.count("GET", path.toStdString()); }

private:
    static std::string contentPath(const QString &uri)
    {
        return "/v1/assets/collections/" + uri.toStdString() + "/content";
    }
    // Assets first .. first + count - 1 of a collection of 95.
    static quenvia::Json collectionPage(int first, int count)
    {
        quenvia::Json items = quenvia::Json::array();
        for (int i = 0; i < count; ++i)
            items.push_back(quenvia::test::assetItem(first + i));
        return quenvia::test::pageOf(std::move(items), 95);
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

QUICK_TEST_MAIN_WITH_SETUP(catalogue, Setup)
#include "tst_catalogue_qml.moc"
