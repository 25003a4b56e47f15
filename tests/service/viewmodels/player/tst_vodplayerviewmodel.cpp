/*
 * Runs a player view model against a scripted HTTP server and a scripted playback engine, then
 * checks three traces: the requests the server received, the engine's journal of commands, and the
 * state the player publishes. A test scripts the server's answers first, builds the player with
 * its load script, awaits or fires the start, and moves time by setting the engine's clock and
 * calling the tick methods itself. The server is shared by the whole run, and so is the
 * process-wide queue of leaving saves. For that reason scripts and recorded requests are cleared
 * before a test, and the player is destroyed and the queue drained after it.
 */
#include <QSignalSpy>
#include <QTest>

#include "ServiceTestSupport.h"
#include "api/ApiTimings.h"
#include "platform/media/ScriptedPlaybackEngine.h"
#include "services/AlertCenter.h"
#include "viewmodels/player/LeavingSaves.h"
#include "viewmodels/player/VODPlayerViewModel.h"

#include <QElapsedTimer>

#include <QCoroTimer>
#include <QTimer>

#include <limits>
#include <memory>

using namespace quenvia;
using namespace quenvia::test;

namespace {

// Stands for a duration the engine does not know yet and for a clock reading that must not count
// as a tick. NaN compares unequal to everything, itself included, so it can't be tested with ==.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
// The query part matters: the logging test expects the log to end before it, while the engine must
// still receive the address with it.
const std::string streamAddress = "https://cdn.example/vod/film/master.m3u8?token=secret";

// Films, episodes and the series itself are all fetched through this path, so a test can tell them
// apart only by id.
std::string assetPath(const QUuid &id)
{
    return "/v1/assets/" + idText(id);
}

std::string bookmarkPath(const QUuid &id)
{
    return "/v1/bookmarks/assets/" + idText(id);
}

std::string watchedPath(const QUuid &id)
{
    return "/v1/watched/assets/" + idText(id);
}

const std::string complaintPath = "/v1/complaints/vod";

// The short form in which an asset refers to another one. It fills the serial, season and next
// fields, which carry an id and a title but no stream address.
Json listItem(const QUuid &id, const char *type, const std::string &title)
{
    return Json{{"id", idText(id)}, {"uri", "uri-" + idText(id)}, {"type", type}, {"title", title}};
}

// An empty optional leaves contentUrl out of the JSON, while an empty string sends the key with an
// empty value. The attempts table uses both, because the player has to treat both as having no
// address.
Json film(const QUuid &id, std::optional<std::string> address = streamAddress)
{
    Json asset{{"id", idText(id)}, {"uri", "north-wind"}, {"type", "movie"}, {"title", "Северный ветер"},
               {"isAvailableInCountry", true}, {"isAvailableForPlay", true}};
    if (address)
        asset["contentUrl"] = *address;
    return asset;
}

// These ids lie far from the small ones the tests give to films and episodes, so a series path
// can't collide with an asset path on the shared server.
const QUuid seriesId = uuid(900);
const QUuid season1 = uuid(901);
const QUuid season2 = uuid(902);

// The episode is placed in season2 whatever its title says, which is why the subtitle expected
// later is "Сезон 2 Серия 1". Without a next id the key is absent and the player has nothing to go
// on to.
Json episode(const QUuid &id, const std::string &title, std::optional<QUuid> next = {},
             std::optional<std::string> address = streamAddress)
{
    Json asset{{"id", idText(id)}, {"uri", "ep-" + idText(id)}, {"type", "episode"}, {"title", title},
               {"isAvailableInCountry", true}, {"isAvailableForPlay", true},
               {"serial", listItem(seriesId, "serial", "Маяк")}, {"season", listItem(season2, "season", "Сезон 2")}};
    if (address)
        asset["contentUrl"] = *address;
    if (next)
        asset["next"] = listItem(*next, "episode", "next");
    return asset;
}

// The fuller entry found inside a season's list. The order gives both displayOrder and the number
// in the title, and the season is a parameter here because the list groups episodes by it.
Json episodeOfSeason(const QUuid &id, const QUuid &season, int order)
{
    return Json{{"id", idText(id)}, {"uri", "ep"}, {"type", "episode"}, {"title", "Серия " + std::to_string(order)},
                {"displayOrder", order}, {"previewSupported", false}, {"persons", Json::array()}, {"genres", Json::array()},
                {"isAvailableInCountry", true}, {"isAvailableForPlay", true}, {"duration", 1500.5},
                {"serial", listItem(seriesId, "serial", "Маяк")}, {"season", listItem(season, "season", "Сезон")}};
}

Json series(Json seasons)
{
    return Json{{"id", idText(seriesId)}, {"uri", "mayak"}, {"type", "serial"}, {"title", "Маяк"},
                {"isAvailableInCountry", true}, {"isAvailableForPlay", true}, {"seasons", std::move(seasons)}};
}

Json season(const QUuid &id, int order, Json episodes)
{
    return Json{{"id", idText(id)}, {"uri", "s"}, {"title", "Сезон " + std::to_string(order)},
                {"displayOrder", order}, {"episodes", std::move(episodes)}};
}

// ISODate writes whole seconds, so the age read back can be up to one second more than the age the
// test asked for. Rows near an age limit need more room than that.
Json bookmark(const QUuid &asset, qint64 position, const QDateTime &created)
{
    return Json{{"assetId", idText(asset)}, {"position", position},
                {"createdDate", created.toUTC().toString(Qt::ISODate).toStdString()}};
}

ScriptedAnswer answer(const Json &body, int status = 200, int delayMs = 0)
{
    ScriptedAnswer a = json(text(body), status);
    a.delayMs = delayMs;
    return a;
}

// A server error by default: the session tries it again (a client error it does not).
ScriptedAnswer failure(int status = 503)
{
    return json(R"({"message":"not here"})", status);
}

// The requests one failed call makes: the session tries a server error again.
constexpr int failedCall = 1 + ApiTimings::retryLimit;

// A server's answers for the calls in turn: a failed call takes failedCall answers.
std::vector<ScriptedAnswer> calls(std::initializer_list<std::optional<ScriptedAnswer>> outcomes)
{
    // An empty outcome grows into failedCall server errors, because the session uses up that many
    // answers before it reports one failure. So {fails, fails, ok} becomes 2 * failedCall + 1
    // answers, the same number the table expects as fetches.
    std::vector<ScriptedAnswer> answers;
    for (const auto &outcome : outcomes) {
        if (outcome)
            answers.push_back(*outcome);
        else
            answers.insert(answers.end(), failedCall, failure());
    }
    return answers;
}

// Gives the token refresh replacement the awaitable type the player expects. The task has its
// result without waiting for the network.
QCoro::Task<bool> ready(bool value)
{
    co_return value;
}

// A value the request carried, in its JSON body or its query.
QString sentValue(const ReceivedRequest &request, const std::string &key)
{
    // Parsing with exceptions turned off gives a discarded value for a body that isn't JSON. That
    // value is no object, so the search goes on in the query.
    if (!request.body.empty()) {
        const Json body = Json::parse(request.body, nullptr, false);
        if (body.is_object() && body.contains(key)) {
            const Json &value = body.at(key);
            // A number is returned as its JSON text, so a position of 1060 compares equal to
            // "1060". This lets callers compare text whether the value came from the body or the
            // query.
            return value.is_string() ? QString::fromStdString(value.get<std::string>())
                                     : QString::fromStdString(value.dump());
        }
    }
    for (const QString &pair : QString::fromStdString(request.rawQuery).split(QLatin1Char('&'), Qt::SkipEmptyParts))
        if (pair.section(QLatin1Char('='), 0, 0) == QString::fromStdString(key))
            return pair.section(QLatin1Char('='), 1);
    // A missing key gives a null string, which also compares equal to an empty one.
    return {};
}

// The matches keep the order of the server's record, so callers read last() as the newest request.
// The method is compared too, because the bookmark path serves both reads and saves.
QList<ReceivedRequest> requestsTo(const ScriptedServer &server, const std::string &method, const std::string &path)
{
    QList<ReceivedRequest> found;
    for (const auto &request : server.requests())
        if (request.method == method && request.path == path)
            found.append(request);
    return found;
}

// Runs an event loop for the given time instead of blocking the thread, so replies, timers and
// queued signals are handled meanwhile. Even 0 ms lets pending events through, which is what the
// tests need after a start or a jump.
void spin(int ms = 0)
{
    QCoro::waitFor(QCoro::sleepFor(std::chrono::milliseconds(ms)));
}

const QList<PlaybackAudioTrack> ruEnTracks{{1, u"ru"_qs, {}}, {2, u"en"_qs, {}}};

} // namespace

// QTest can carry these types in a data table only as metatypes. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::vector<ScriptedAnswer>)
Q_DECLARE_METATYPE(QList<ScriptedLoad>)

class VODPlayerViewModelTest : public QObject
{
    Q_OBJECT
    ScriptedServer m_server;
    // Points at the engine handed to the current player. The tests don't delete it, and the
    // pointer must not be used once m_player has been reset.
    ScriptedPlaybackEngine *m_engine = nullptr;
    std::unique_ptr<VODPlayerViewModel> m_player;
    // Counts the calls of the replaced token refresh, so a test can prove that a refetch was
    // preceded by one.
    int m_refreshes = 0;
    // Read through the captured this at the moment the player asks, so a test may change it
    // without building the player again.
    bool m_subscribed = true;

    // Replaces the current player, so a reference returned by an earlier call dangles afterwards.
    // m_engine already points at the new engine by the time the old player is destroyed. The load
    // script is set before the player exists, so that it is in place for the first load.
    VODPlayerViewModel &makePlayer(const QList<ScriptedLoad> &loads = {ScriptedLoad{}})
    {
        m_engine = new ScriptedPlaybackEngine;
        m_engine->setLoadScript(loads);
        // Starts from the real service calls, so requests reach the scripted server through the
        // session with its retries. Only the token refresh and the subscription check are
        // replaced, which makes both countable and switchable.
        VODPlayerCalls services = VODPlayerCalls::from(AppServices::current());
        services.refreshToken = [this] {
            ++m_refreshes;
            return ready(true);
        };
        services.hasSubscription = [this] { return m_subscribed; };
        m_player = std::make_unique<VODPlayerViewModel>(m_engine, std::move(services));
        return *m_player;
    }

    // A film with a bookmark answer, started and loaded.
    VODPlayerViewModel &startedFilm(const QUuid &id, const Json &bookmarks = Json::array(),
                                    const QList<ScriptedLoad> &loads = {ScriptedLoad{}})
    {
        // The answers have to be in place before startPlayback, because the fetch and the bookmark
        // read go out from inside it.
        m_server.on("GET", assetPath(id), answer(film(id)));
        m_server.on("GET", bookmarkPath(id), answer(bookmarks));
        acceptSaves(id);
        auto &player = makePlayer(loads);
        QCoro::waitFor(player.startPlayback(id));
        // Lets the resume seek and other queued events land before the caller looks at the clock
        // or the journal.
        spin();
        return player;
    }

    // The film played again and left at `seconds`, its leaving save answered with `save`.
    void leaveAgainAt(VODPlayerViewModel &player, const QUuid &id, double seconds, const ScriptedAnswer &save)
    {
        // The new answer replaces the earlier one for this path. It is set before stop(), since
        // stop() is what sends the leaving save.
        m_server.on("POST", bookmarkPath(id), save);
        QCoro::waitFor(player.startPlayback(id));
        spin();
        m_engine->setTime(seconds);
        player.stop();
    }

    // The save went out, got no answer, and now waits for its repeat.
    void firstAttemptUnanswered(const QUuid &id)
    {
        QTRY_VERIFY(requestsTo(m_server, "POST", bookmarkPath(id)).size() >= 1);
        // The request count rises when the server receives the save, which is before the client
        // notices the lost connection. The extra time lets that failure come back, so the save is
        // waiting for its repeat and no longer in flight.
        spin(300);
        QVERIFY(LeavingSaves::instance().isSaving(id));
    }

    // The bookmark and watched calls of the asset succeed.
    void acceptSaves(const QUuid &id)
    {
        // A 204 has no body, so the player must take an empty answer as a successful save. The
        // watched call answers with the asset instead.
        m_server.on("POST", bookmarkPath(id), json("", 204));
        m_server.on("POST", watchedPath(id), answer(film(id)));
    }

    // Valid ticks at the given times, one per second of the asset.
    void tickAt(VODPlayerViewModel &player, double from, int count)
    {
        // Each update is awaited before the clock moves on, so the countdown is exact and needs no
        // real seconds. The last time set is from + count - 1: 61 ticks from 2701 end at 2761.
        for (int i = 0; i < count; ++i) {
            m_engine->setTime(from + i);
            QCoro::waitFor(player.updateProgress());
        }
    }

private Q_SLOTS:
    // Has to run before any makePlayer, which copies its calls from the current app services.
    void initTestCase() { useServer(m_server); }

    void init()
    {
        // Without this an answer scripted by one test would serve the next, and the exact request
        // counts would include old requests.
        m_server.clearScripts();
        m_server.clearRequests();
        m_refreshes = 0;
        m_subscribed = true;
    }

    void cleanup()
    {
        // The player goes first, because destroying it can itself start a leaving save, and the
        // wait below has to cover that one too.
        m_player.reset();
        m_engine = nullptr;
        // The save on leaving reaches the server before the next test counts requests.
        spin(300);
        // The queue outlives the player. A save still waiting for its repeat would otherwise be
        // sent during a later test, so the bound is generous enough for a pause and another
        // attempt.
        QTRY_VERIFY_WITH_TIMEOUT(LeavingSaves::instance().isSettled(), 15000);
    }

    // The age counts in full hours: 72 h 59 min is still 72 and plays, and 73 h is the first age
    // that asks. The middle row has a minute to spare, and the last one only grows older while the
    // test runs, so a slow machine doesn't tip either.
    void resume_data()
    {
        QTest::addColumn<int>("ageMinutes");
        QTest::addColumn<bool>("asks");
        QTest::newRow("72 h plays at once") << 72 * 60 << false;
        QTest::newRow("72 h 59 min plays at once") << 72 * 60 + 59 << false;
        QTest::newRow("73 h asks") << 73 * 60 << true;
    }
    void resume()
    {
        QFETCH(int, ageMinutes);
        QFETCH(bool, asks);
        const QUuid id = uuid(1);
        const QDateTime created = QDateTime::currentDateTimeUtc().addSecs(-qint64(ageMinutes) * 60);
        auto &player = startedFilm(id, Json::array({bookmark(id, 1200, created)}));
        QCOMPARE(player.isContinueWatchDialog(), asks);
        QCOMPARE(m_engine->isPaused(), asks);
        // The jump to the bookmark is made in both cases. An old bookmark only adds the pause and
        // the question, so the viewer decides over the picture of the saved place.
        QCOMPARE(m_engine->currentTime(), 1200.0);
        QVERIFY(m_engine->journal().contains(u"seek 1200"_qs));
        QCOMPARE(player.errorMessage(), QString());

        if (asks) {
            // Left and right jump while the question stands, over the paused picture; play/pause does nothing.
            player.moveCommand(true, false);
            QVERIFY(m_engine->journal().contains(u"seek 1210"_qs));
            // The jump back is counted from the landed position. Without this turn of the event
            // loop the clock would still read 1200, and the second jump would aim at 1190.
            spin();
            QCOMPARE(m_engine->currentTime(), 1210.0);
            player.moveCommand(false, false);
            QVERIFY(m_engine->journal().contains(u"seek 1200"_qs));
            player.playPauseCommand();
            QVERIFY(m_engine->isPaused());
            QVERIFY(player.isContinueWatchDialog());
            // "Начать сначала"
            QCoro::waitFor(player.seek(0));
            player.play();
            QCOMPARE(m_engine->currentTime(), 0.0);
            QVERIFY(!player.isContinueWatchDialog());
            QVERIFY(!m_engine->isPaused());
        }
    }

    void aBookmarkAtTheEndStartsOver_data()
    {
        // The limit is 99 % of the duration: 0.99 * 5400 = 5346, so 5345 resumes and 5346 starts
        // over. The end check comes before the age check, so a 100-hour-old bookmark at 5399
        // raises no question. With an unknown duration there is no end to compare with, and even
        // 9000 is used.
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("ageHours");
        QTest::addColumn<double>("duration");
        QTest::addColumn<bool>("resumes");
        QTest::newRow("just before 99 %") << 5345 << 1 << 5400.0 << true;
        QTest::newRow("at 99 %") << 5346 << 1 << 5400.0 << false;
        QTest::newRow("beyond the end") << 9000 << 1 << 5400.0 << false;
        QTest::newRow("old and at the end: no question") << 5399 << 100 << 5400.0 << false;
        QTest::newRow("duration not known") << 9000 << 1 << notANumber << true;
    }
    void aBookmarkAtTheEndStartsOver()
    {
        QFETCH(int, position);
        QFETCH(int, ageHours);
        QFETCH(double, duration);
        QFETCH(bool, resumes);
        const QUuid id = uuid(1);
        ScriptedLoad load;
        load.duration = duration;
        const QDateTime created = QDateTime::currentDateTimeUtc().addSecs(-qint64(ageHours) * 3600);
        auto &player = startedFilm(id, Json::array({bookmark(id, position, created)}), {load});
        // Looks for the seek itself as well as the final clock, so a start from 0 is shown to come
        // without a jump to the stale position.
        QCOMPARE(m_engine->journal().contains(u"seek %1"_qs.arg(position)), resumes);
        QVERIFY(!player.isContinueWatchDialog());
        QVERIFY(!m_engine->isPaused());
        QCOMPARE(m_engine->currentTime(), resumes ? double(position) : 0.0);
    }

    // The picture of the item's start never shows before the jump to the bookmark has landed.
    void thePictureShowsOnceTheResumeHasLanded()
    {
        const QUuid id = uuid(1);
        m_server.on("GET", assetPath(id), answer(film(id)));
        const QDateTime created = QDateTime::currentDateTimeUtc().addSecs(-3600);
        m_server.on("GET", bookmarkPath(id), answer(Json::array({bookmark(id, 1200, created)})));
        acceptSaves(id);
        auto &player = makePlayer();
        // Set before the start, so the resume seek stays pending until releaseSeeks(). This opens
        // the gap between loaded and landed in which the picture must stay hidden.
        m_engine->setHoldSeeks(true);
        QVERIFY(!player.isPictureShown());
        QCoro::waitFor(player.startPlayback(id));
        spin(50);
        QVERIFY(m_engine->isLoaded());
        QVERIFY(m_engine->journal().contains(u"seek 1200"_qs));
        QVERIFY(!player.isPictureShown());
        m_engine->releaseSeeks();
        QTRY_VERIFY(player.isPictureShown());
        QCOMPARE(m_engine->currentTime(), 1200.0);

        // Without a bookmark it shows once the item has loaded.
        m_engine->setHoldSeeks(false);
        m_server.on("GET", bookmarkPath(id), answer(Json::array()));
        // The same player starts again, so this also shows that the picture flag follows the new
        // item and isn't waiting for a seek that will not come.
        QCoro::waitFor(player.startPlayback(id));
        QVERIFY(player.isPictureShown());
    }

    void theNewestBookmarkOfThisAssetGivesThePosition()
    {
        const QUuid id = uuid(1);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The newest entry of the list belongs to another asset and must be passed over. Of the
        // two for this asset the one from an hour ago wins over the one from two hours ago,
        // although it stands later in the list.
        startedFilm(id, Json::array({bookmark(uuid(2), 3000, now.addSecs(-5)), bookmark(id, 100, now.addSecs(-7200)),
                                     bookmark(id, 250, now.addSecs(-3600))}));
        QCOMPARE(m_engine->currentTime(), 250.0);
        QVERIFY(!m_engine->journal().contains(u"seek 3000"_qs));
        QVERIFY(!m_engine->journal().contains(u"seek 100"_qs));
    }

    void noBookmarkPlaysFromTheStart()
    {
        auto &player = startedFilm(uuid(1));
        QVERIFY(!player.isContinueWatchDialog());
        QVERIFY(!m_engine->isPaused());
        // Journal entries carry their target, as in "seek 1200". Joining them finds a seek to any
        // position, where contains() on the list would need the exact entry.
        QVERIFY(!m_engine->journal().join(u' ').contains(u"seek"_qs));
        QVERIFY(!player.bookmarkReadFailed());
    }

    void aFailedBookmarkReadIsNeverOverwritten()
    {
        const QUuid id = uuid(1);
        m_server.on("GET", assetPath(id), answer(film(id)));
        // After a failed read the player can't know whether the server holds a position. Saving
        // its own could replace a better one, so it must send no bookmark for this playback.
        m_server.on("GET", bookmarkPath(id), failure(500));
        acceptSaves(id);
        auto &player = makePlayer();
        QCoro::waitFor(player.startPlayback(id));
        spin();
        QVERIFY(player.bookmarkReadFailed());
        QVERIFY(!m_engine->journal().join(u' ').contains(u"seek"_qs));
        QVERIFY(!m_engine->isPaused());

        // 62 ticks are more than the 61 that make a periodic save due, and stop() would add a
        // leaving save, so both ways of saving are covered. The times lie past half of 5400 s,
        // which makes the watched report due.
        tickAt(player, 3000, 62);
        player.stop();
        spin(300);
        QCOMPARE(requestsTo(m_server, "POST", bookmarkPath(id)).size(), 0);
        // The watched report does not depend on the bookmark.
        QCOMPARE(requestsTo(m_server, "POST", watchedPath(id)).size(), 1);
    }

    void attempts_data()
    {
        // A playback gets three attempts, each a fetch followed by a load. The columns are the
        // answers, the engine's loads, the expected requests and loads, whether it plays, and the
        // final message with the number of times it changed.
        QTest::addColumn<std::vector<ScriptedAnswer>>("fetches");
        QTest::addColumn<QList<ScriptedLoad>>("loads");
        QTest::addColumn<int>("expectedFetches");
        QTest::addColumn<int>("expectedLoads");
        QTest::addColumn<bool>("plays");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("messageChanges");

        const QUuid id = uuid(1);
        ScriptedLoad broken;
        broken.fails = true;
        const auto ok = [&](std::optional<std::string> address = streamAddress) {
            return std::optional<ScriptedAnswer>(answer(film(id, std::move(address))));
        };
        // An empty outcome, which calls() turns into one call that fails even after the session's
        // retries.
        const std::optional<ScriptedAnswer> fails;
        const QList<ScriptedLoad> loads{ScriptedLoad{}};
        // One failed call is scripted but three are expected, so this row relies on the last
        // answer being given again when the sequence has run out. The message is the same each
        // time and therefore changes once.
        QTest::newRow("three failing fetches")
            << calls({fails}) << loads << 3 * failedCall << 0 << false << VODPlayerViewModel::playbackErrorText() << 1;
        // The first failure sets the message, the second leaves it as it is, and the successful
        // attempt clears it: two changes in all.
        QTest::newRow("success on the third clears the message")
            << calls({fails, fails, ok()}) << loads << 2 * failedCall + 1 << 1 << true << QString() << 2;
        // A missing address leads to one refetch inside the same attempt, so no message appears in
        // between.
        QTest::newRow("empty address, refetch with one") << calls({ok(""), ok()}) << loads << 2 << 1 << true << QString() << 0;
        // A second answer without an address is final: the player reports missing rights after two
        // fetches and uses no further attempt.
        QTest::newRow("empty address twice")
            << calls({ok("")}) << loads << 2 << 0 << false << VODPlayerViewModel::noRightsText() << 1;
        // The first fetch succeeds with one request and has no address. The refetch fails and so
        // do the two remaining attempts, each costing failedCall requests, which gives 1 + 3 *
        // failedCall.
        QTest::newRow("no address, then the refetch and two fetches fail")
            << calls({ok(std::nullopt), fails}) << loads << 1 + 3 * failedCall << 0 << false
            << VODPlayerViewModel::playbackErrorText() << 1;
        // An item error uses up an attempt and fetches the asset anew, so fetches and loads both
        // reach three. No message is shown while attempts remain.
        QTest::newRow("item errors twice, then plays")
            << calls({ok()}) << QList<ScriptedLoad>{broken, broken, ScriptedLoad{}} << 3 << 3 << true << QString() << 0;
        QTest::newRow("item errors three times")
            << calls({ok()}) << QList<ScriptedLoad>{broken} << 3 << 3 << false << VODPlayerViewModel::playbackErrorText() << 1;
        // The address is there but not of an accepted kind, so it costs an attempt each time and
        // the engine is not asked to load it.
        QTest::newRow("not an http address")
            << calls({ok("file:///etc/passwd")}) << loads << 3 << 0 << false << VODPlayerViewModel::playbackErrorText() << 1;
    }
    void attempts()
    {
        QFETCH(std::vector<ScriptedAnswer>, fetches);
        QFETCH(QList<ScriptedLoad>, loads);
        QFETCH(int, expectedFetches);
        QFETCH(int, expectedLoads);
        QFETCH(bool, plays);
        QFETCH(QString, message);
        QFETCH(int, messageChanges);
        const QUuid id = uuid(1);
        m_server.onSequence("GET", assetPath(id), fetches);
        m_server.on("GET", bookmarkPath(id), answer(Json::array()));
        auto &player = makePlayer(loads);
        // Attached before the start, because the message can already change while startPlayback is
        // being awaited.
        QSignalSpy messages(&player, &VODPlayerViewModel::errorMessageChanged);
        QCoro::waitFor(player.startPlayback(id));
        spin();
        QCOMPARE(m_server.count("GET", assetPath(id)), expectedFetches);
        QCOMPARE(m_engine->loadCount(), expectedLoads);
        QCOMPARE(m_engine->isLoaded() && !m_engine->isPaused(), plays);
        QCOMPARE(player.errorMessage(), message);
        // A failed fetch says so at once; the attempt that plays takes the message back.
        QCOMPARE(messages.count(), messageChanges);
        // The subscription is active in this table, so even the missing-rights row must not offer
        // a purchase.
        QVERIFY(!player.isNeedPurchase());
    }

    void noRightsWithoutSubscriptionNeedsPurchase()
    {
        const QUuid id = uuid(1);
        m_subscribed = false;
        m_server.on("GET", assetPath(id), answer(film(id, std::nullopt)));
        m_server.on("GET", bookmarkPath(id), answer(Json::array()));
        auto &player = makePlayer();
        QCoro::waitFor(player.startPlayback(id));
        // One refresh lies between the two fetches: the missing address might come from an
        // outdated token, so it is renewed before rights are judged. Only then does the lack of a
        // subscription turn the result into a purchase offer.
        QCOMPARE(m_refreshes, 1);
        QCOMPARE(m_server.count("GET", assetPath(id)), 2);
        QVERIFY(player.isNeedPurchase());
        QCOMPARE(player.errorMessage(), VODPlayerViewModel::noRightsText());
        QCOMPARE(m_engine->loadCount(), 0);
    }

    void theStreamAddressIsLoggedWithoutItsQuery()
    {
        QStringList lines;
        // A Qt message handler is a plain function pointer, so the lambda can't capture the local
        // list. It reaches it through this static pointer instead.
        static QStringList *sink = nullptr;
        sink = &lines;
        const auto previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { sink->append(message); });
        startedFilm(uuid(1));
        // The earlier handler comes back before the checks, so a failing check is not swallowed
        // and no later message is written to a list that has gone out of scope.
        qInstallMessageHandler(previous);
        const QString all = lines.join(u'\n');
        QVERIFY2(all.contains(u"Stream url: https://cdn.example/vod/film/master.m3u8"_qs), qPrintable(all));
        QVERIFY(!all.contains(u"secret"_qs));
        QCOMPARE(m_engine->loadedAddresses().value(0), QUrl(QString::fromStdString(streamAddress)));
    }

    void backDuringAHangingFetchNeverPlays()
    {
        const QUuid id = uuid(1);
        // The answer takes 600 ms. Stopping after 100 ms leaves the fetch in flight, and the 900
        // ms wait below outlasts it, so the late answer really arrives and has to be ignored.
        m_server.on("GET", assetPath(id), answer(film(id), 200, 600));
        m_server.on("GET", bookmarkPath(id), answer(Json::array()));
        auto &player = makePlayer();
        player.start(id.toString());
        spin(100);
        player.stop();
        spin(900);
        QCOMPARE(m_engine->loadCount(), 0);
        QVERIFY(!player.hasAsset());
        QCOMPARE(player.title(), QString());

        // A newer start wins over an older one still in flight.
        m_server.on("GET", assetPath(uuid(2)), answer(film(uuid(2))));
        m_server.on("GET", bookmarkPath(uuid(2)), answer(Json::array()));
        // The same delayed fetch starts again and is overtaken by the second asset, whose answer
        // comes at once. When the old answer arrives during the last wait it must not load, so the
        // engine sees one load, that of the newer asset.
        player.start(id.toString());
        spin(50);
        QCoro::waitFor(player.startPlayback(uuid(2)));
        spin(900);
        QCOMPARE(m_engine->loadCount(), 1);
        QCOMPARE(player.assetId(), uuid(2));
    }

    void destroyedDuringAFetch()
    {
        const QUuid id = uuid(1);
        m_server.on("GET", assetPath(id), answer(film(id), 200, 500));
        auto &player = makePlayer();
        player.start(id.toString());
        spin(100);
        m_player.reset();
        // Outlasts the 500 ms answer, so the reply comes in after the player is gone. A
        // continuation that still used the player would touch freed memory at this point.
        spin(700);
        QVERIFY(true); // reaching here under ASan is the check
    }

    void titlesAndTheNextEpisode()
    {
        const QUuid first = uuid(11);
        const QUuid second = uuid(12);
        m_server.on("GET", assetPath(first), answer(episode(first, "Серия 1", second)));
        m_server.on("GET", bookmarkPath(first), answer(Json::array()));
        m_server.on("GET", assetPath(second), answer(episode(second, "Серия 2")));
        acceptSaves(first);
        acceptSaves(second);
        ScriptedLoad withTracks;
        withTracks.audioTracks = ruEnTracks;
        ScriptedLoad englishOnly;
        englishOnly.audioTracks = {{1, u"en"_qs, {}}};
        // The loads are used in turn: the first episode gets two tracks, the second only English.
        // A list carried over from the first item would therefore show.
        auto &player = makePlayer({withTracks, englishOnly});
        QCoro::waitFor(player.startPlayback(first));
        spin();
        QCOMPARE(player.title(), u"Маяк"_qs);
        // The subtitle joins the season's title and the episode's title, while the title comes
        // from the series.
        QCOMPARE(player.subTitle(), u"Сезон 2 Серия 1"_qs);
        QVERIFY(player.isEpisode());
        QVERIFY(player.hasNextAsset());
        QCOMPARE(player.audioTracks(), (QStringList{u"Русская"_qs, u"Английская"_qs}));

        // The ticks stand at 5390 and 5391, and 5391 / 5400 is about 0.998. Two ticks are far too
        // few for a periodic save, so the single save found below comes from leaving the episode.
        tickAt(player, 5390, 2);
        QVERIFY(player.currentProgress() > 0.99);
        QCoro::waitFor(player.playNext());
        QCOMPARE(m_engine->loadCount(), 2);
        QCOMPARE(player.subTitle(), u"Сезон 2 Серия 2"_qs);
        QCOMPARE(player.currentProgress(), 0.0);
        QVERIFY(!player.hasNextAsset());
        // The new item's tracks, not the old ones.
        QCOMPARE(player.audioTracks(), QStringList{u"Английская"_qs});
        QCOMPARE(player.selectedTrack(), 0);
        // The episode that ended kept its position.
        spin(300);
        const auto saves = requestsTo(m_server, "POST", bookmarkPath(first));
        QCOMPARE(saves.size(), 1);
        QCOMPARE(sentValue(saves.first(), "position"), u"5391"_qs);

        // A film keeps the subtitle it was given.
        AssetDto filmAsset;
        filmAsset.title = u"Фильм"_qs;
        // An asset without a series yields no subtitle at all, which is different from an empty
        // one that would overwrite the given text.
        QVERIFY(!VODPlayerRules::titles(filmAsset).subTitle);
    }

    void oneNextEpisodeAtATimeAndNoRepeatAfterAFailure()
    {
        const QUuid first = uuid(11);
        const QUuid second = uuid(12);
        m_server.on("GET", assetPath(first), answer(episode(first, "Серия 1", second)));
        m_server.on("GET", bookmarkPath(first), answer(Json::array()));
        m_server.on("GET", assetPath(second), failure());
        acceptSaves(first);
        auto &player = makePlayer();
        QCoro::waitFor(player.startPlayback(first));
        spin();
        // 5380 / 5400 is about 0.996, already beyond the point where the next episode is due. The
        // following update is given 5400.5 s, so the very end is covered as well.
        tickAt(player, 5380, 1);
        m_engine->setTime(5350.5 + 50);
        QCoro::waitFor(player.updateProgress());
        QVERIFY(player.currentProgress() >= 0.99);
        QSignalSpy leaves(&player, &VODPlayerViewModel::leaveRequested);
        // Ticks while the fetch runs start no second one; after it failed, no tick tries again.
        for (int i = 0; i < 12; ++i) {
            player.screenTick();
            spin(100);
        }
        // failedCall requests are one call with its retries. A second call started by any of the
        // twelve ticks would add to them.
        QCOMPARE(m_server.count("GET", assetPath(second)), failedCall);
        QCOMPARE(player.errorMessage(), VODPlayerViewModel::playbackErrorText());
        // A failed next episode leaves the viewer on the player with the message. Leaving is only
        // for an end with nothing next.
        QCOMPARE(leaves.count(), 0);
    }

    void theEndWithNothingNextLeaves()
    {
        auto &player = startedFilm(uuid(1));
        QSignalSpy leaves(&player, &VODPlayerViewModel::leaveRequested);
        // 5300 / 5400 is about 98 %, close to the end but not there, so the screen tick must not
        // leave yet.
        tickAt(player, 5300, 1);
        player.screenTick();
        QCOMPARE(leaves.count(), 0);
        m_engine->reachEnd();
        // The update takes in the new position before screenTick() decides what to do about the
        // end.
        QCoro::waitFor(player.updateProgress());
        player.screenTick();
        QCOMPARE(leaves.count(), 1);
    }

    void ticks()
    {
        const QUuid id = uuid(1);
        auto &player = startedFilm(id);
        // Paused, not-a-number and failed ticks do not count.
        player.pause();
        tickAt(player, 100, 5);
        player.play();
        m_engine->setTime(notANumber);
        QCoro::waitFor(player.updateProgress());
        // A clock of 0 is no valid tick either, so after all these updates the countdown still
        // holds its full 60.
        m_engine->setTime(0);
        QCoro::waitFor(player.updateProgress());
        QCOMPARE(player.bookmarkCountdown(), 60);

        // Sixty valid ticks, 1000 to 1059, bring the countdown from 60 to 0 without a save. The
        // save goes out with the next tick and carries that tick's time, 1060.
        tickAt(player, 1000, 60);
        QCOMPARE(player.bookmarkCountdown(), 0);
        spin(200);
        QCOMPARE(requestsTo(m_server, "POST", bookmarkPath(id)).size(), 0);
        tickAt(player, 1060, 1);
        spin(300);
        auto saves = requestsTo(m_server, "POST", bookmarkPath(id));
        QCOMPARE(saves.size(), 1);
        QCOMPARE(sentValue(saves.first(), "position"), u"1060"_qs);
        // Not yet half of 5400 s: no watched report.
        QCOMPARE(requestsTo(m_server, "POST", watchedPath(id)).size(), 0);
        QCOMPARE(player.currentProgress(), 1060.0 / 5400.0);
        QCOMPARE(player.timeLeft(), 5400.0 - 1060.0);

        // These 61 ticks run from 2701 to 2761, so the next save carries 2761. All of them lie
        // past the half at 2700, yet only one watched report may be sent.
        tickAt(player, 2701, 61);
        spin(300);
        saves = requestsTo(m_server, "POST", bookmarkPath(id));
        QCOMPARE(saves.size(), 2);
        QCOMPARE(sentValue(saves.last(), "position"), u"2761"_qs);
        const auto reports = requestsTo(m_server, "POST", watchedPath(id));
        QCOMPARE(reports.size(), 1);
        QCOMPARE(sentValue(reports.first(), "totalDuration"), u"5400"_qs);

        m_engine->failItem(u"decoder gone"_qs);
        const double progress = player.currentProgress();
        // After an item error the clock no longer describes playback, so these ticks must leave
        // the progress at the last valid value.
        tickAt(player, 4000, 3);
        QCOMPARE(player.currentProgress(), progress);
    }

    void aSlowSaveIsNotRepeatedEveryTick()
    {
        const QUuid id = uuid(1);
        auto &player = startedFilm(id);
        ScriptedAnswer slow = json("", 204);
        slow.delayMs = 1500;
        m_server.on("POST", bookmarkPath(id), slow);
        // The 61st tick, at 160, sends the save. The countdown is back at 60 while the answer is
        // still 1500 ms away, so it restarts on sending and not on success.
        tickAt(player, 100, 61);
        QCOMPARE(player.bookmarkCountdown(), 60);
        // Twenty more ticks run while the save is unanswered. Had the countdown stayed at 0, each
        // of them could have sent another.
        tickAt(player, 161, 20);
        spin(1800);
        QCOMPARE(requestsTo(m_server, "POST", bookmarkPath(id)).size(), 1);
    }

    void leavingSavesOnce()
    {
        const QUuid id = uuid(1);
        auto &player = startedFilm(id);
        m_engine->setTime(321.7);
        player.stop();
        // The first stop takes the item away, so the second has no position to save. A screen may
        // therefore stop the player more than once.
        player.stop();
        spin(300);
        const auto saves = requestsTo(m_server, "POST", bookmarkPath(id));
        QCOMPARE(saves.size(), 1);
        // Positions are cut to whole seconds, not rounded: 321.7 is saved as 321.
        QCOMPARE(sentValue(saves.first(), "position"), u"321"_qs);
        QVERIFY(!m_engine->hasItem());
        QVERIFY(m_engine->journal().contains(u"stop"_qs));
    }

    // A leaving save that gets no answer goes out again; a newer one of the same asset replaces it.
    void aLeavingSaveWithoutAnAnswerIsSentAgain()
    {
        const QUuid id = uuid(1);
        auto &player = startedFilm(id);
        ScriptedAnswer dropped;
        dropped.dropConnection = true;
        m_server.on("POST", bookmarkPath(id), dropped);
        m_engine->setTime(42.5);
        player.stop();
        firstAttemptUnanswered(id);
        // The server recovers while the save waits, so the repeat succeeds without any help from
        // the player.
        m_server.on("POST", bookmarkPath(id), json("", 204));
        QSignalSpy settled(&LeavingSaves::instance(), &LeavingSaves::saveSettled);
        // Waits in terms of the pause itself, with room for the request, so the test follows if
        // retryPause is changed.
        QVERIFY(settled.wait(3 * int(LeavingSaves::retryPause.count())));
        const auto saves = requestsTo(m_server, "POST", bookmarkPath(id));
        // The number of attempts is left open, since the helper accepts one or more. What counts
        // is that the repeat carries the original position.
        QCOMPARE(sentValue(saves.last(), "position"), u"42"_qs);
        QVERIFY(LeavingSaves::instance().isSettled());

        // Failing again; a newer save of the asset waits in its place, and only it is answered.
        m_server.clearRequests();
        leaveAgainAt(player, id, 100, dropped);
        firstAttemptUnanswered(id);
        // Leaving at 130 while the save for 100 still waits: the asset has one place in the queue,
        // and the newer position takes it.
        leaveAgainAt(player, id, 130, json("", 204));
        QTRY_VERIFY(LeavingSaves::instance().isSettled());
        const auto later = requestsTo(m_server, "POST", bookmarkPath(id));
        QCOMPARE(sentValue(later.last(), "position"), u"130"_qs);
        // Runs past the time at which the replaced save would have been repeated. An unchanged
        // count shows that it was dropped and can't put 100 over 130.
        spin(int(LeavingSaves::retryPause.count()) + 300);
        QCOMPARE(requestsTo(m_server, "POST", bookmarkPath(id)).size(), later.size());

        // Refused is final: nothing is sent again.
        m_server.clearRequests();
        // A client error is an answer, unlike a lost connection. The queue settles on it, and
        // waiting out a full pause shows no further request.
        leaveAgainAt(player, id, 150, json(R"({"message":"no"})", 400));
        QTRY_VERIFY(LeavingSaves::instance().isSettled());
        const auto refused = requestsTo(m_server, "POST", bookmarkPath(id)).size();
        QVERIFY(refused >= 1);
        spin(int(LeavingSaves::retryPause.count()) + 300);
        QCOMPARE(requestsTo(m_server, "POST", bookmarkPath(id)).size(), refused);
    }

    // At quit a save waiting for its repeat goes at once, within the quit's bound.
    void theQuitRepeatsAWaitingSaveAtOnce()
    {
        const QUuid id = uuid(1);
        auto &player = startedFilm(id);
        ScriptedAnswer dropped;
        dropped.dropConnection = true;
        m_server.on("POST", bookmarkPath(id), dropped);
        m_engine->setTime(77);
        player.stop();
        firstAttemptUnanswered(id);
        m_server.on("POST", bookmarkPath(id), json("", 204));
        QElapsedTimer clock;
        clock.start();
        // The argument is the longest time the quit may take, and the result tells whether the
        // saves were finished within it.
        QVERIFY(VODPlayerProgressReporter::drain(std::chrono::seconds(3)));
        // Finishing sooner than retryPause proves that the quit sent the waiting save at once
        // instead of sitting out its pause.
        QVERIFY(clock.elapsed() < LeavingSaves::retryPause.count());
        QCOMPARE(sentValue(requestsTo(m_server, "POST", bookmarkPath(id)).last(), "position"), u"77"_qs);
    }

    void theQuitSavesThePositionBeforeTheEventLoopIsGone()
    {
        const QUuid id = uuid(1);
        startedFilm(id);
        m_engine->setTime(654.2);
        // The app's quit: its event loop ends, then it finishes the saves the players started meanwhile.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        QVERIFY(VODPlayerProgressReporter::drain(std::chrono::seconds(5)));
        const auto saves = requestsTo(m_server, "POST", bookmarkPath(id));
        QCOMPARE(saves.size(), 1);
        QCOMPARE(sentValue(saves.first(), "position"), u"654"_qs);
        // The screen going afterwards saves nothing more.
        m_player.reset();
        spin(300);
        QCOMPARE(requestsTo(m_server, "POST", bookmarkPath(id)).size(), 1);
    }

    void jumps_data()
    {
        // A jump is 10 s cut to whole seconds and kept inside the item: 100.5 + 10 gives 110,
        // 100.5 - 10 gives 90, and 7 - 10 stops at 0. Forward needs more than 10 s left, so 5390
        // does nothing while 5389.5 jumps to 5399. The -1.0 is a filler, since that row returns
        // before progress is compared.
        QTest::addColumn<double>("time");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("seek");
        QTest::addColumn<double>("progress");
        QTest::newRow("forward") << 100.5 << true << u"seek 110"_qs << 110.0 / 5400;
        QTest::newRow("forward with 10 s left") << 5390.0 << true << QString() << -1.0;
        QTest::newRow("forward with 10.5 s left") << 5389.5 << true << u"seek 5399"_qs << 5399.0 / 5400;
        QTest::newRow("back") << 100.5 << false << u"seek 90"_qs << 90.0 / 5400;
        QTest::newRow("back at 7 s") << 7.0 << false << u"seek 0"_qs << 0.0;
        QTest::newRow("back at 10 s") << 10.0 << false << u"seek 0"_qs << 0.0;
    }
    void jumps()
    {
        QFETCH(double, time);
        QFETCH(bool, forward);
        QFETCH(QString, seek);
        QFETCH(double, progress);
        auto &player = startedFilm(uuid(1));
        m_engine->setTime(time);
        // Drops the entries of the load, so value(0) is the command of this jump and an empty
        // journal means none was sent.
        m_engine->clearJournal();
        if (forward)
            player.seekForward();
        else
            player.seekBackward();
        if (seek.isEmpty()) {
            QVERIFY(m_engine->journal().isEmpty());
            return;
        }
        QCOMPARE(m_engine->journal().value(0), seek);
        // Right after the request the item shows where the player stands (at the start, for a jump back to
        // it); once the jump has landed, the target, also while paused.
        const double before = seek == u"seek 0"_qs ? 0.0 : time / 5400;
        QCOMPARE(player.currentProgress(), before);
        QVERIFY(qAbs(player.timeLeft() - (1 - before) * 5400) < 1e-6);
        // The jump lands through the event loop, so this waits. Progress and time left must agree:
        // for a target of 110 the time left is 5400 - 110 = 5290 s.
        QTRY_COMPARE(player.currentProgress(), progress);
        QVERIFY(qAbs(player.timeLeft() - (1 - progress) * 5400) < 1e-6);
    }

    // A second Return on the card that opened the player comes in as play/pause while the start is
    // still under way: the screen never shows a pause the engine does not have.
    void commandsBeforeTheItemHasLoadedAreDropped()
    {
        const QUuid id = uuid(1);
        m_server.on("GET", assetPath(id), answer(film(id)));
        const QDateTime created = QDateTime::currentDateTimeUtc().addSecs(-3600);
        m_server.on("GET", bookmarkPath(id), answer(Json::array({bookmark(id, 1200, created)})));
        acceptSaves(id);
        ScriptedLoad held;
        // A held load is requested but stays unfinished until finishLoad(). The unknown duration
        // is kept for the last part of the test.
        held.held = true;
        held.duration = notANumber;
        auto &player = makePlayer({held});
        player.start(id.toString());
        // The fetch must be over and the load requested before the commands come, otherwise they
        // would only test the time before an item exists.
        QTRY_COMPARE(m_engine->loadCount(), 1);
        m_engine->clearJournal();
        player.playPauseCommand();
        player.moveCommand(true, false);
        player.swipeSeek(3000);
        player.selectAudioTrack(1);
        QCOMPARE(m_engine->journal(), QStringList());
        QVERIFY(!player.isPaused());
        QVERIFY(!player.isShowPlayerOverlay());

        m_engine->finishLoad();
        QTRY_VERIFY(player.isPictureShown());
        QVERIFY(!m_engine->isPaused());
        QVERIFY(!player.isPaused());
        QVERIFY(!player.isShowPlayerOverlay());
        // The dropped commands leave no trace: the bookmark still decides the position, and not
        // the jump or swipe made too early.
        QCOMPARE(m_engine->currentTime(), 1200.0);

        // Paused now, the shown duration still follows the engine, which learns it late.
        player.playPauseCommand();
        QVERIFY(player.isPaused());
        QVERIFY(m_engine->isPaused());
        // No ticks count while paused, so the new duration has to reach the player from the engine
        // directly.
        m_engine->setItemDuration(5400);
        QCOMPARE(player.duration(), 5400.0);
        QVERIFY(player.positionText() != u"unknown"_qs);
    }

    void remoteArrowsFollowTheOverlayAndTheFocus()
    {
        auto &player = startedFilm(uuid(1));
        m_engine->setTime(100);
        m_engine->clearJournal();
        // During playback the arrows jump wherever the focus is. Once the pause has brought up the
        // overlay they also move the focus, so a jump then needs the second argument to be true.
        player.moveCommand(false, false);
        QCOMPARE(m_engine->journal().value(0), u"seek 90"_qs);
        player.pause();
        m_engine->clearJournal();
        player.moveCommand(false, false);
        QVERIFY(m_engine->journal().isEmpty());
        player.moveCommand(false, true);
        // Again 90 and not 80: no event loop has run since the first jump, so it has not landed
        // and the clock still reads 100.
        QCOMPARE(m_engine->journal().value(0), u"seek 90"_qs);
        // A jump while paused leaves playback paused.
        QVERIFY(!m_engine->journal().contains(u"play"_qs));
    }

    void swipeSeeking()
    {
        auto &player = startedFilm(uuid(1));
        m_engine->setTime(2700);
        QCoro::waitFor(player.updateProgress());
        QCOMPARE(player.currentProgress(), 0.5);
        player.swipe(600, true);
        QVERIFY(!player.hasNextProgressPosition()); // playing: nothing
        player.pause();
        player.swipe(600, false);
        QVERIFY(!player.hasNextProgressPosition()); // focus elsewhere: nothing
        player.swipe(600, true);
        // The expected steps divide the swipe by a power of ten that grows with its digits: 600 /
        // 10000 = 0.06, 1000 / 100000 = 0.01, 10000 / 1000000 = 0.01. A fast swipe therefore
        // doesn't run through the whole item.
        QVERIFY(qAbs(player.nextProgressPosition() - 0.56) < 1e-9);
        player.swipe(1000, true);
        QVERIFY(qAbs(player.nextProgressPosition() - 0.57) < 1e-9);
        player.swipe(notANumber, true);
        QVERIFY(qAbs(player.nextProgressPosition() - 0.57) < 1e-9);
        // The text shows the target, not the clock: 0.57 * 5400 = 3078 s, which is 51 min 18 s.
        QCOMPARE(player.positionText(), u"00:51:18"_qs);
        m_engine->clearJournal();
        player.play();
        // Swiping only moves a marker, and play() is what sends the one seek to it, ahead of
        // resuming. The marker is then cleared so that a later play doesn't jump again.
        QCOMPARE(m_engine->journal().value(0), u"seek 3078"_qs);
        QVERIFY(!player.hasNextProgressPosition());
        QVERIFY(!player.isShowPlayerOverlay());
        player.pause();
        player.swipe(10000, true);
        player.swipe(10000, true);
        // The seek to 3078 has not landed yet, so the progress is still 0.5 and the new marker
        // starts from there. Each 10000 adds 0.01, and the -9000 below takes away 9000 / 100000 =
        // 0.09.
        QCOMPARE(player.nextProgressPosition(), 0.5 + 0.01 + 0.01);
        player.swipe(-9000, true);
        QVERIFY(qAbs(player.nextProgressPosition() - (0.52 - 0.09)) < 1e-9);
    }

    void audioTracks()
    {
        ScriptedLoad load;
        // The tracks are addressed by their place in this list, not by their id: Russian has id 2
        // but is selected as 1. A track without a language gets the default label.
        load.audioTracks = {{1, u"en"_qs, {}}, {2, u"ru"_qs, {}}, {3, QString(), {}}};
        auto &player = startedFilm(uuid(1), Json::array(), {load});
        QCOMPARE(player.audioTracks(), (QStringList{u"Английская"_qs, u"Русская"_qs, u"По умолчанию"_qs}));
        QCOMPARE(player.selectedTrack(), 1);
        QCOMPARE(m_engine->selectedAudioTrack(), 1);
        player.selectAudioTrack(0);
        QCOMPARE(player.selectedTrack(), 0);
        QCOMPARE(m_engine->selectedAudioTrack(), 0);
        // With three tracks the valid places are 0 to 2, so 3 and -1 lie just outside on either
        // side. Both are ignored and the selection stays.
        player.selectAudioTrack(3);
        player.selectAudioTrack(-1);
        QCOMPARE(player.selectedTrack(), 0);
        QCOMPARE(m_engine->selectedAudioTrack(), 0);

        ScriptedLoad english;
        english.audioTracks = {{1, u"en"_qs, {}}, {2, u"de"_qs, {}}};
        auto &other = startedFilm(uuid(2), Json::array(), {english});
        QCOMPARE(other.selectedTrack(), 0);
        // Without a Russian track the player keeps what the engine chose and sends no audio
        // command at all.
        QVERIFY(!m_engine->journal().join(u' ').contains(u"audio"_qs));
    }

    void complaints_data()
    {
        // The row's name doubles as the expected label of the button, apart from the refused row,
        // which presses the same button as "Нет видео". Both 200 and 204 count as accepted.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("alertTitle");
        QTest::newRow("Нет видео и звука") << 0 << u"nonPlaying"_qs << 204 << u"Сообщение о проблеме принято"_qs;
        QTest::newRow("Нет видео") << 1 << u"noVideo"_qs << 200 << u"Сообщение о проблеме принято"_qs;
        QTest::newRow("Нет звука") << 2 << u"noSound"_qs << 204 << u"Сообщение о проблеме принято"_qs;
        QTest::newRow("Плохое качество видео") << 3 << u"videoQualityBad"_qs << 204 << u"Сообщение о проблеме принято"_qs;
        QTest::newRow("Видео и звук не совпадают")
            << 4 << u"videoAndSoundDesync"_qs << 204 << u"Сообщение о проблеме принято"_qs;
        QTest::newRow("refused") << 1 << u"noVideo"_qs << 400 << u"Не удалось отправить сообщение о проблеме"_qs;
    }
    void complaints()
    {
        QFETCH(int, button);
        QFETCH(QString, type);
        QFETCH(int, status);
        QFETCH(QString, alertTitle);
        const QUuid id = uuid(1);
        auto &player = startedFilm(id);
        m_server.on("POST", complaintPath, json(status < 300 ? "" : R"({"message":"no"})", status));
        QSignalSpy alerts(&AlertCenter::instance(), &AlertCenter::customInfoPosted);
        player.setComplaintDialog(true);
        player.complain(button);
        QVERIFY(!player.isComplaintDialog());
        QCOMPARE(alerts.count(), 0); // nothing before the answer
        // complain() returns before the answer, so the alert comes only once the event loop runs.
        // The dialog, in contrast, is closed at once.
        QVERIFY(alerts.wait(3000));
        QCOMPARE(alerts.first().first().toMap().value(u"title"_qs).toString(), alertTitle);
        const auto sent = requestsTo(m_server, "POST", complaintPath);
        // A refusal is not sent again.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sentValue(sent.first(), "complaintType"), type);
        QCOMPARE(sentValue(sent.first(), "itemId").toUpper(), QString::fromStdString(idText(id)));
        QCOMPARE(VODPlayerViewModel::complaintReasons().value(button), QString::fromUtf8(QTest::currentDataTag()) == u"refused"_qs
                                                                          ? u"Нет видео"_qs
                                                                          : QString::fromUtf8(QTest::currentDataTag()));
    }

    void backLadder()
    {
        auto &player = startedFilm(uuid(1));
        QSignalSpy leaves(&player, &VODPlayerViewModel::leaveRequested);
        // Each back undoes one layer: an open dialog returns to the paused overlay, the overlay
        // returns to playback, and only plain playback leaves. The controls panel is hidden first
        // to show that closing the dialog brings it back.
        player.pause();
        player.setShowControlsPanel(false);
        player.setAudioTracksDialog(true);
        player.back();
        QVERIFY(!player.isAudioTracksDialog());
        QVERIFY(player.isPaused());
        QVERIFY(player.isShowPlayerOverlay() && player.isShowControlsPanel());
        player.back();
        QVERIFY(!player.isPaused());
        QVERIFY(!player.isShowPlayerOverlay());
        QVERIFY(!m_engine->isPaused());
        QCOMPARE(leaves.count(), 0);

        player.setComplaintDialog(true);
        player.back();
        QVERIFY(!player.isComplaintDialog());
        // The dialog was opened during playback, yet closing it ends in the paused overlay, so
        // another back is needed to play again.
        QVERIFY(player.isPaused());
        player.back();

        player.setShowEpisodes(true);
        player.back();
        QVERIFY(!player.isShowEpisodes());
        QVERIFY(!player.isPaused());
        // Closing the episodes panel pauses a moment later and not at once, as the check above
        // shows, so this has to wait.
        QTRY_VERIFY_WITH_TIMEOUT(player.isPaused(), 1000);
        player.back();
        QCOMPARE(leaves.count(), 0);
        player.back();
        QCOMPARE(leaves.count(), 1);
    }

    void playPauseToggles()
    {
        auto &player = startedFilm(uuid(1));
        player.playPauseCommand();
        QVERIFY(player.isPaused() && m_engine->isPaused() && player.isShowControlsPanel());
        player.playPauseCommand();
        QVERIFY(!player.isPaused() && !m_engine->isPaused() && !player.isShowControlsPanel());
        // With the episodes panel open, play/pause must not reach the player. Otherwise the
        // picture would pause behind the panel.
        player.setShowEpisodes(true);
        player.playPauseCommand();
        QVERIFY(!player.isPaused());
    }

    void bitrateSampling()
    {
        ScriptedLoad load;
        // The shown unit is 1048576 bits per second, so 2097152 reads as 2.0. The figure is
        // sampled by screenTick() and only while it is switched on.
        load.indicatedBitrate = 2097152;
        auto &player = startedFilm(uuid(1), Json::array(), {load});
        player.screenTick();
        QCOMPARE(player.currentBitrate(), 0.0);
        player.setShowBitrate(true);
        player.screenTick();
        QCOMPARE(player.currentBitrate(), 2.0);
        QCOMPARE(player.bitrateText(), u"Битрейт :  2mb"_qs);
        // A negative value means the engine has no figure, so the last good one stays on show.
        m_engine->setBitrate(-1);
        player.screenTick();
        QCOMPARE(player.currentBitrate(), 2.0);
        player.setShowBitrate(false);
        m_engine->setBitrate(4194304);
        player.screenTick();
        QCOMPARE(player.currentBitrate(), 2.0);
    }

    void seasonsForTheEpisodesPanel()
    {
        const QUuid playing = uuid(21);
        m_server.on("GET", assetPath(playing), answer(episode(playing, "Серия 1")));
        m_server.on("GET", bookmarkPath(playing), answer(Json::array()));
        acceptSaves(playing);
        // The first season has no episodes; the second has three, two of them with bookmarks.
        m_server.on("GET", assetPath(seriesId),
                    answer(series(Json::array({season(season1, 1, Json::array()),
                                               season(season2, 2, Json::array({episodeOfSeason(playing, season2, 1),
                                                                                episodeOfSeason(uuid(22), season2, 2),
                                                                                episodeOfSeason(uuid(23), season2, 3)}))}))));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // One read under the series id returns the bookmarks of its episodes, and assetId assigns
        // each to its card. An episode without one shows -1, which can't be confused with a saved
        // position of 0.
        m_server.on("GET", bookmarkPath(seriesId),
                    answer(Json::array({bookmark(playing, 300, now), bookmark(uuid(23), 900, now)})));
        auto &player = makePlayer();
        QCoro::waitFor(player.startPlayback(playing));
        QSignalSpy seasonsSpy(&player, &VODPlayerViewModel::seasonsChanged);
        QCoro::waitFor(player.loadSeasons());
        QVERIFY(player.hasSeasons());
        QCOMPARE(seasonsSpy.count(), 1);
        auto *model = player.seasons();
        QCOMPARE(model->count(), 2);
        QCOMPARE(model->indexOf(player.seasonId()), 1);
        auto *cards = model->episodesAt(1);
        QCOMPARE(cards->count(), 3);
        QCOMPARE(cards->indexOf(player.assetId()), 0);
        const auto position = [&](int row) {
            return cards->data(cards->index(row), EpisodeCardsModel::BookmarkPositionRole).toInt();
        };
        QCOMPARE(position(0), 300);
        QCOMPARE(position(1), -1);
        QCOMPARE(position(2), 900);

        // Loading again keeps the rows.
        QSignalSpy resets(cards, &QAbstractItemModel::rowsRemoved);
        QCoro::waitFor(player.loadSeasons());
        QCOMPARE(resets.count(), 0);
        // The same card model must survive a reload, so a view bound to it keeps its rows and its
        // place.
        QCOMPARE(model->episodesAt(1), cards);
    }

    void aFilmHasNoSeasons()
    {
        auto &player = startedFilm(uuid(1));
        QCoro::waitFor(player.loadSeasons());
        QVERIFY(!player.hasSeasons());
        // A film names no series, so the load must end without a request.
        QCOMPARE(m_server.count("GET", assetPath(seriesId)), 0);
    }
};


// Supplies an event loop through QCoreApplication and needs no display. The moc include below is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(VODPlayerViewModelTest)
#include "tst_vodplayerviewmodel.moc"
