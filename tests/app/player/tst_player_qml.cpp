/*
 * Runs QML test cases against on-demand player view models whose engine is scripted and whose
 * service answers are made up in C++. Setup puts one PlayerFixtures object into each QML engine as
 * "players", and the QML side asks it for a view model. Each such request builds a fresh engine
 * and fresh answers, then hands both to the view model. The remaining fixture calls steer or read
 * the engine of the latest request, so a view model has to be requested first.
 */
#include "platform/media/ScriptedPlaybackEngine.h"
#include "shell/RemoteKeyMap.h"
#include "viewmodels/player/VODPlayerViewModel.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <stdexcept>

Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

using namespace quenvia;

namespace {

// The throw happens inside the coroutine, so the exception is kept in the task and reaches whoever
// awaits it, not the code that makes the call.
QCoro::Task<AssetDto> assetAnswer(AssetDto asset, bool fails)
{
    if (fails)
        throw std::runtime_error("no asset");
    co_return asset;
}

QCoro::Task<std::vector<BookmarkDto>> bookmarksAnswer(std::vector<BookmarkDto> bookmarks)
{
    co_return bookmarks;
}

QCoro::Task<std::map<QUuid, BookmarkDto>> noSeriesBookmarks()
{
    co_return std::map<QUuid, BookmarkDto>{};
}

QCoro::Task<bool> done(bool value)
{
    co_return value;
}

QCoro::Task<SendResult> delivered()
{
    co_return SendResult::delivered;
}

AssetListItemDto listItem(const QUuid &id, AssetType type, const QString &title)
{
    AssetListItemDto item;
    item.id = id;
    item.uri = title;
    item.type = type;
    item.title = title;
    return item;
}

EpisodeDto episodeDto(const QUuid &id, int order)
{
    EpisodeDto episode;
    episode.id = id;
    episode.type = AssetType::episode;
    episode.title = QStringLiteral("Серия %1").arg(order);
    episode.displayOrder = order;
    episode.isAvailableForPlay = true;
    episode.duration = 1500;
    return episode;
}

} // namespace

// Players on the substitute engine with answers made up here, for the screen under test.
class PlayerFixtures : public QObject
{
    Q_OBJECT
public:
    // A player of a film or (episode true) an episode of the second of two seasons. A bookmark
    // age in hours below 0 gives no bookmark.
    Q_INVOKABLE quenvia::VODPlayerViewModel *viewModel(bool episode, int bookmarkAgeHours, bool fails = false)
    {
        // The helpers below dereference this pointer directly, so they act on the engine of the
        // newest view model and need it to be still alive.
        m_engine = new ScriptedPlaybackEngine;
        ScriptedLoad load;
        load.audioTracks = {{1, QStringLiteral("ru"), {}}, {2, QStringLiteral("en"), {}}};
        load.indicatedBitrate = 985600;
        m_engine->setLoadScript({load});

        const QUuid seriesId = QUuid::createUuid();
        // The ids are fixed before the asset is filled in because an episode names its season by
        // seasonIds[1], and the series tree below has to carry the same id.
        const QUuid seasonIds[2] = {QUuid::createUuid(), QUuid::createUuid()};
        AssetDto asset;
        asset.id = m_assetId;
        asset.uri = QStringLiteral("asset");
        asset.contentUrl = QStringLiteral("https://cdn.example/film/master.m3u8");
        if (episode) {
            asset.type = AssetType::episode;
            asset.title = QStringLiteral("Серия 2");
            asset.serial = listItem(seriesId, AssetType::serial, QStringLiteral("Маяк"));
            asset.season = listItem(seasonIds[1], AssetType::season, QStringLiteral("Сезон 2"));
        } else {
            asset.type = AssetType::movie;
            asset.title = QStringLiteral("Северный ветер");
        }
        AssetDto series;
        series.id = seriesId;
        series.type = AssetType::serial;
        series.title = QStringLiteral("Маяк");
        std::vector<SeasonDto> seasons(2);
        for (int s = 0; s < 2; ++s) {
            seasons[size_t(s)].id = seasonIds[s];
            seasons[size_t(s)].title = QStringLiteral("Сезон %1").arg(s + 1);
            std::vector<EpisodeDto> episodes;
            // Season index 1, episode 2 takes m_assetId, so the played episode can be found in the
            // series tree under its own title; the other eleven episodes get random ids.
            for (int e = 1; e <= 6; ++e)
                episodes.push_back(episodeDto(s == 1 && e == 2 ? m_assetId : QUuid::createUuid(), e));
            seasons[size_t(s)].episodes = episodes;
        }
        series.seasons = seasons;

        std::vector<BookmarkDto> bookmarks;
        // An age of 0 gives a bookmark dated now, while -1 leaves the list empty.
        if (bookmarkAgeHours >= 0) {
            BookmarkDto bookmark;
            bookmark.assetId = m_assetId;
            bookmark.position = 1200;
            // Widened to 64 bits before multiplying; an age of 25 hours moves the date back by
            // 90000 seconds.
            bookmark.createdDate = QDateTime::currentDateTime().addSecs(-qint64(bookmarkAgeHours) * 3600);
            bookmarks.push_back(bookmark);
        }

        // These lambdas run after this method has returned, so they hold copies of the local
        // answers. Only the complaint one reaches back to the fixture, which must outlive its use.
        VODPlayerCalls services;
        // Only the series id yields the series; another id yields the asset. With fails set, both
        // requests end in the exception.
        services.getAsset = [asset, series, fails](QObject *, QUuid id) {
            return assetAnswer(id == series.id ? series : asset, fails);
        };
        services.getBookmarks = [bookmarks](QObject *, QUuid) { return bookmarksAnswer(bookmarks); };
        services.saveBookmark = [](QObject *, QUuid, qint64) { return delivered(); };
        services.setWatched = [](QObject *, QUuid, qint64) { return done(true); };
        services.seriesBookmarks = [](QObject *, QUuid) { return noSeriesBookmarks(); };
        services.sendComplaint = [this](QObject *, QUuid, ComplaintType type) {
            m_complaints.append(int(type));
            return done(true);
        };
        services.refreshToken = [] { return done(true); };
        services.hasSubscription = [] { return true; };
        return new VODPlayerViewModel(m_engine, std::move(services), this);
    }

    Q_INVOKABLE QString assetId() const { return m_assetId.toString(QUuid::WithoutBraces); }
    Q_INVOKABLE void setTime(double seconds) { m_engine->setTime(seconds); }
    Q_INVOKABLE void reachEnd() { m_engine->reachEnd(); }
    Q_INVOKABLE QStringList journal() const { return m_engine->journal(); }
    Q_INVOKABLE bool enginePlaying() const { return m_engine->isLoaded() && !m_engine->isPaused(); }
    Q_INVOKABLE bool engineHasItem() const { return m_engine->hasItem(); }
    Q_INVOKABLE int selectedEngineTrack() const { return m_engine->selectedAudioTrack(); }
    Q_INVOKABLE QList<int> complaints() const { return m_complaints; }

private:
    QUuid m_assetId = QUuid::createUuid();
    QPointer<ScriptedPlaybackEngine> m_engine;
    // Not cleared when a new view model is made, so entries add up over the life of the fixture.
    QList<int> m_complaints;
};

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    // Qt Quick Test finds this slot by its name and calls it for each QML test file, so the
    // fixture and its asset id are shared between files.
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->rootContext()->setContextProperty(QStringLiteral("players"), &m_fixtures);
        // Installing a filter that is already installed only moves it to the front, so repeated
        // calls do not make it see a key twice.
        qApp->installEventFilter(&m_keyMap);
    }

private:
    PlayerFixtures m_fixtures;
    RemoteKeyMap m_keyMap;
};

QUICK_TEST_MAIN_WITH_SETUP(player, Setup)
#include "tst_player_qml.moc"
