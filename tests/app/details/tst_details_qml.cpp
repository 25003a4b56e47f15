// The detail pages walked with the remote's keys inside the content root, against the demo back end.
#include "TestKeychains.h"
#include "ApiTestSupport.h"
#include "FakeAppCalls.h"

#include "api/BookmarksApiClient.h"
#include "demo/DemoBackend.h"
#include "services/AuthService.h"
#include "storage/TokenStore.h"
#include "services/FavoritesService.h"
#include "shell/RemoteKeyMap.h"
#include "viewmodels/shell/AppViewModel.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

namespace {

QString text(const std::string &value)
{
    return QString::fromStdString(value);
}

} // namespace

class Fixtures : public QObject
{
    Q_OBJECT
public:
    quenvia::test::ScriptedServer server{true};

    // Loaded and handed over: signed in with the demo account's first profile, or signed out.
    Q_INVOKABLE quenvia::AppViewModel *viewModel(bool signedIn)
    {
        quenvia::AuthService::logout();
        quenvia::FavoritesService::clearStoredFavorites();
        auto loader = std::make_shared<quenvia::test::FakeAppCalls>();
        loader->sectionUris = {QStringLiteral("tv")};
        loader->delay = std::chrono::milliseconds(0);
        loader->authorized = signedIn;
        if (signedIn) {
            const auto pair = server.demo()->signIn(devserver::DemoBackend::kDemoPhone);
            quenvia::TokenStore::saveAuthInfo(text(pair.accessToken), text(pair.refreshToken));
            const QString profile =
                text(server.demo()->profileIdOf(devserver::DemoBackend::kDemoPhone, "Андрей"));
            loader->profiles.push_back(quenvia::ProfileDto{QUuid::fromString(profile), QStringLiteral("Андрей"),
                                                           std::nullopt, false, std::nullopt, std::nullopt});
        }
        auto *viewModel = new quenvia::AppViewModel(quenvia::test::appCalls(loader), this);
        viewModel->loadData();
        return viewModel;
    }

    // Demo catalogue ids by fixture key ("f01", "s01", ...).
    Q_INVOKABLE QString assetId(const QString &key)
    {
        const auto *asset = server.demo()->catalogue().assetByKey(key.toStdString());
        return asset ? text(asset->id) : QString();
    }
    Q_INVOKABLE QString episodeId(const QString &serialKey, int season, int episode)
    {
        const auto &catalogue = server.demo()->catalogue();
        const auto *serial = catalogue.assetByKey(serialKey.toStdString());
        const auto *seasonAsset = catalogue.asset(serial->children.at(size_t(season)));
        return text(seasonAsset->children.at(size_t(episode)));
    }

    // Whether the signed-in profile's favourites on the server hold the asset.
    Q_INVOKABLE bool serverHoldsFavorite(const QString &id)
    {
        const auto favorites =
            QCoro::waitFor(quenvia::FavoritesService(std::shared_ptr<quenvia::KeyValueCache>()).getFavorites(true));
        if (!favorites)
            return false;
        const QUuid asset = QUuid::fromString(id);
        return std::any_of(favorites->begin(), favorites->end(), [&](const auto &entry) { return entry.id == asset; });
    }

    // Holds the window's frames back (hold true) as a slow first frame does, or lets them go again.
    Q_INVOKABLE void holdFrames(QQuickItem *item, bool hold)
    {
        QQuickWindow *window = item ? item->window() : nullptr;
        if (!window)
            return;
        if (hold) {
            window->installEventFilter(this);
        } else {
            window->removeEventFilter(this);
            window->update();
        }
    }

    // Sets a bookmark for the signed-in profile, as a player would.
    Q_INVOKABLE bool saveBookmark(const QString &id, int position)
    {
        return QCoro::waitFor(quenvia::BookmarksApiClient().saveBookmark(QUuid::fromString(id), position));
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::UpdateRequest; }
};

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable()
    {
        QStandardPaths::setTestModeEnabled(true);
        // A box whose keyring works (in the test's memory).
        quenvia::test::useWorkingKeychain();
        quenvia::TlsTrust::shared()->addCaCertificatesFromFile(quenvia::test::caCertificatePath());
        m_fixtures = std::make_unique<Fixtures>();
        quenvia::BaseApiClient::setBaseUrl(m_fixtures->server.baseUrl());
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->rootContext()->setContextProperty(QStringLiteral("fixtures"), m_fixtures.get());
        qApp->installEventFilter(&m_keyMap);
    }
    void cleanupTestCase() { m_fixtures.reset(); }

private:
    std::unique_ptr<Fixtures> m_fixtures;
    quenvia::RemoteKeyMap m_keyMap;
};

QUICK_TEST_MAIN_WITH_SETUP(details, Setup)
#include "tst_details_qml.moc"
