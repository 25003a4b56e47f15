// The live player's view model on the substitute engine against the scripted server: lookups and
// wrap-around, the stream attempts, stale answers, the subscription channel, the programme and the
// screen's counters.
#include "ServiceTestSupport.h"
#include "constants/PlayerConst.h"
#include "platform/media/ScriptedPlaybackEngine.h"
#include "services/AppServices.h"
#include "viewmodels/player/TVPlayerViewModel.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace quenvia;
using namespace quenvia::test;
using namespace std::chrono_literals;

namespace {

const std::string channelsPath = "/v1/channels";
const std::string onAirPath = "/v1/epg/on-air";

std::string streamPath(int n)
{
    return "/v1/tv-channels/" + idText(uuid(n)) + "/stream";
}

std::string streamBase(int n)
{
    return "https://cdn.example/live/" + std::to_string(n);
}

// The journal entry expected for channel n. The playlist name goes between the path and the query:
// for n = 2 the answer's live/2 with sig=x is loaded as live/2/playlist.m3u8 with sig=x still
// behind it.
QString playlistOf(int n)
{
    return QString::fromStdString("load " + streamBase(n) + "/playlist.m3u8?sig=x");
}

// The number serves as id, title and tuner position alike, so channels 1, 2 and 3 stand in the
// same order by any of them.
Json channelEntry(int n)
{
    return Json{{"id", idText(uuid(n))}, {"genreId", idText(uuid(900))}, {"title", "Канал " + std::to_string(n)},
                {"tunerPosition", n}, {"timeshiftDuration", 0}};
}

ScriptedAnswer streamAnswer(int n, int delayMs = 0)
{
    ScriptedAnswer answer = json(text(Json{{"url", streamBase(n) + "?sig=x"}}));
    answer.delayMs = delayMs;
    return answer;
}

// One programme that began in 2024 and ends in 2099, so it is on air whenever the tests run. The
// channel number doubles as the programme id.
ScriptedAnswer onAirAnswer(int channel, const std::string &title, int delayMs = 0)
{
    ScriptedAnswer answer = json(text(Json::array({Json{{"startDate", "2024-03-01T18:00:00.000Z"},
                                                        {"endDate", "2099-03-01T19:00:00.000Z"},
                                                        {"channelId", idText(uuid(channel))},
                                                        {"programId", channel},
                                                        {"title", title}}})));
    answer.delayMs = delayMs;
    return answer;
}

// The log lines written while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        // Qt takes a plain function as handler, so the lambda can capture nothing and finds the
        // list through this static pointer. It holds one list, so only one capture may live at a
        // time.
        s_lines = &m_lines;
        // The previous handler is kept for the destructor but not called, so messages logged
        // meanwhile go into the list and nowhere else.
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
            s_lines->append(message);
        });
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    // Compares only the beginning of a line, so a test can leave out the error details at its end.
    int count(const QString &start) const
    {
        int n = 0;
        for (const QString &line : m_lines)
            n += line.startsWith(start) ? 1 : 0;
        return n;
    }
    QStringList lines() const { return m_lines; }

private:
    static inline QStringList *s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

class TestTVPlayerViewModel : public QObject
{
    Q_OBJECT
    ScriptedServer m_server;
    // Belongs to the latest makePlayer call: each player gets a new engine, so the journal starts
    // empty with it.
    ScriptedPlaybackEngine *m_engine = nullptr;
    std::unique_ptr<TVPlayerViewModel> m_player;

    TVPlayerViewModel &makePlayer()
    {
        m_engine = new ScriptedPlaybackEngine;
        m_player = std::make_unique<TVPlayerViewModel>(m_engine, TVPlayerCalls::from(AppServices::current()));
        return *m_player;
    }
    // Started on channel n and playing it.
    TVPlayerViewModel &playing(int n)
    {
        auto &player = makePlayer();
        // The wait ends with the start task, which may be before the stream has been answered; the
        // condition below therefore waits for the engine too.
        QCoro::waitFor(player.start(uuid(n)));
        // After five seconds it only warns and returns the player anyway; the caller's own checks
        // then fail, with the warning naming the channel.
        if (!QTest::qWaitFor([&] { return m_engine->isLoaded() && player.isStreamPlaying(); }, 5000))
            qWarning() << "channel" << n << "did not start";
        return player;
    }
    // QUuid prints lower case, while idText gives upper case. Needs a shown channel, as the item
    // is dereferenced unchecked.
    QString shownChannel() const { return m_player->item()->id.toString(QUuid::WithoutBraces).toUpper(); }

private Q_SLOTS:
    void initTestCase() { useServer(m_server); }

    void init()
    {
        // The server outlives the single test, so scripts and counted requests from the one before
        // are dropped before the defaults go in.
        m_server.clearScripts();
        m_server.clearRequests();
        // Each test is a run of its own: no channel list cached yet.
        useServer(m_server);
        m_server.on("GET", channelsPath, json(text(Json{{"items", Json::array({channelEntry(1), channelEntry(2),
                                                                                  channelEntry(3)})},
                                                        {"totalCount", 3}})));
        // The defaults: three channels that all play and no programme on air. A test overrides a
        // path by scripting it again.
        for (int n = 1; n <= 3; ++n)
            m_server.on("GET", streamPath(n), streamAnswer(n));
        m_server.on("GET", onAirPath, json("[]"));
    }

    void cleanup() { m_player.reset(); }

    void startPlaysTheChannelsLivePlaylist()
    {
        auto &player = playing(2);
        QCOMPARE(shownChannel(), QString::fromStdString(idText(uuid(2))));
        QCOMPARE(player.channelTitle(), QStringLiteral("Канал 2"));
        // The whole journal is compared, so a second load or a stray stop would fail as well.
        QCOMPARE(m_engine->journal(), (QStringList{playlistOf(2), "play"}));
        QVERIFY(player.errorMessage().isEmpty());
    }

    void swipes_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<int>("to");
        QTest::newRow("right: next") << 1 << 1500.0 << 2;
        QTest::newRow("left: previous") << 2 << -1500.0 << 1;
        // The sign alone picks the direction, and zero falls on the side of the previous channel.
        QTest::newRow("zero: previous") << 2 << 0.0 << 1;
        // The list is a ring: from 3 the next is 1, and from 1 the previous is 3.
        QTest::newRow("next after the last: the first") << 3 << 700.0 << 1;
        QTest::newRow("previous before the first: the last") << 1 << -700.0 << 3;
    }

    void swipes()
    {
        QFETCH(int, from);
        QFETCH(double, velocity);
        QFETCH(int, to);
        auto &player = playing(from);
        // Drops the load and play of the starting channel, so the comparison below covers the
        // swipe alone.
        m_engine->clearJournal();
        player.swipe(velocity);
        QTRY_COMPARE(m_engine->journal(), (QStringList{playlistOf(to), "play"}));
        QCOMPARE(shownChannel(), QString::fromStdString(idText(uuid(to))));
    }

    void failingStreamRequests_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::newRow("500") << json(R"({"message":"down"})", 500);
        QTest::newRow("not JSON") << json("<html>", 200);
        ScriptedAnswer dropped;
        dropped.dropConnection = true;
        QTest::newRow("dropped") << dropped;
    }

    void failingStreamRequests()
    {
        QFETCH(ScriptedAnswer, answer);
        auto &player = playing(1);
        m_server.on("GET", streamPath(2), answer);
        // Only requests made for the swipe are to be counted.
        m_server.clearRequests();
        LogCapture log;
        player.swipe(1000);
        QTRY_COMPARE(player.errorMessage(), QStringLiteral("Ошибка воспроизведения. Попробуйте позже"));
        // The message is already up; the pause leaves room for a fifth attempt, which the exact
        // count of log lines would reveal.
        QTest::qWait(200);
        QCOMPARE(log.count("Error when load channel stream"), 4);
        QVERIFY(m_server.count("GET", streamPath(2)) >= 4); // Qt may resend on a dropped connection
        // The old channel does not go on playing behind the message.
        QVERIFY(!m_engine->hasItem());
    }

    void itemErrors()
    {
        makePlayer();
        ScriptedLoad broken;
        broken.fails = true;
        broken.error = QStringLiteral("Playback failed: loading failed (HTTP error 404 Not Found)");
        // One entry serves all the loads that follow, so each attempt breaks.
        m_engine->setLoadScript({broken});
        LogCapture log;
        QCoro::waitFor(m_player->start(uuid(1)));
        QTRY_COMPARE(m_player->errorMessage(), QStringLiteral("Ошибка воспроизведения. Попробуйте позже"));
        // An item that breaks after its address was received gets three attempts, each with a new
        // stream request, whereas failing requests end after four log lines in
        // failingStreamRequests.
        QCOMPARE(m_server.count("GET", streamPath(1)), 3);
        QCOMPARE(log.count("playNext. AVPlayer current item error: Playback failed: loading failed (HTTP error 404"), 3);

        // A failure, then success: the message goes.
        m_engine->setLoadScript({broken, ScriptedLoad{}});
        // Cleared so that the 2 below means this start alone: the attempt that breaks and the one
        // that plays.
        m_server.clearRequests();
        QCoro::waitFor(m_player->start(uuid(1)));
        QTRY_VERIFY(m_engine->isLoaded());
        QCOMPARE(m_server.count("GET", streamPath(1)), 2);
        QVERIFY(m_player->errorMessage().isEmpty());
    }

    void quickSwipesEndOnTheLastChannel()
    {
        auto &player = playing(1);
        // The answers come back in reverse: channel 2, left first, after 600 ms, and channel 3
        // after 100 ms. An answer taken without checking its channel would replace channel 3 with
        // channel 2.
        m_server.on("GET", streamPath(2), streamAnswer(2, 600));
        m_server.on("GET", streamPath(3), streamAnswer(3, 100));
        // The first request, made for channel 2, gets its programme late; the second, for channel
        // 3, gets an empty list straight away.
        m_server.onSequence("GET", onAirPath, {onAirAnswer(2, "второй", 600), json("[]")});
        m_engine->clearJournal();
        player.swipe(1000);
        player.swipe(1000);
        // The shown channel changes within the swipe itself, before any answer, so the second
        // swipe counts on from channel 2.
        QCOMPARE(shownChannel(), QString::fromStdString(idText(uuid(3))));
        QTest::qWait(1200); // every answer is in
        QCOMPARE(m_engine->journal(), (QStringList{playlistOf(3), "play"}));
        QCOMPARE(shownChannel(), QString::fromStdString(idText(uuid(3))));
        QVERIFY(!player.hasProgram()); // the second channel's programme came late
    }

    void aSubscriptionChannelKeepsTheOldOnePlayingUnderItsWord()
    {
        auto &player = playing(1);
        const auto subscription = json(text(Json{{"error", {{"code", 403}, {"message", "Канал доступен по подписке"}}},
                                                 {"subscriptions", Json::array()}}));
        // The refusal is told by the error object in the body, whose own text is what the viewer
        // gets to read.
        m_server.on("GET", streamPath(2), subscription);
        m_engine->clearJournal();
        player.swipe(1000);
        QTRY_COMPARE(player.errorMessage(), QStringLiteral("Канал доступен по подписке"));
        // Neither a stop nor a load: the refused switch has not touched the engine, and channel 1
        // plays on.
        QVERIFY(m_engine->journal().isEmpty());
        QVERIFY(m_engine->isLoaded());
        // The word goes after a few ticks; the picture never stopped.
        for (int tick = 1; tick < TVPlayerViewModel::noticeTicks; ++tick)
            player.tick();
        // The loop ran one tick fewer than noticeTicks, so the text is still due; the tick after
        // this check is the one that removes it.
        QCOMPARE(player.errorMessage(), QStringLiteral("Канал доступен по подписке"));
        player.tick();
        QVERIFY(player.errorMessage().isEmpty());
        QVERIFY(m_engine->isLoaded());
        // Nothing was lost, so no reload is counted down.
        QVERIFY(!player.reloadIn());

        // Opened on such a channel, nothing plays and the word stays.
        m_player.reset();
        // A new player with nothing playing. The same refusal now has no picture to give way to,
        // so even twice noticeTicks leave it standing.
        auto &direct = makePlayer();
        QCoro::waitFor(direct.start(uuid(2)));
        QTRY_COMPARE(direct.errorMessage(), QStringLiteral("Канал доступен по подписке"));
        for (int tick = 0; tick < 2 * TVPlayerViewModel::noticeTicks; ++tick)
            direct.tick();
        QCOMPARE(direct.errorMessage(), QStringLiteral("Канал доступен по подписке"));
        QVERIFY(!direct.reloadIn());

        // Without a message of its own, the answer gets the general one.
        m_server.on("GET", streamPath(3), json("{}"));
        // A body with neither an address nor an error text.
        direct.swipe(1000);
        QTRY_COMPARE(direct.errorMessage(), QStringLiteral("Ошибка воспроизведения. Попробуйте позже"));
    }

    void aLostStreamComesBackByItself_data()
    {
        // Three ways to lose a stream, all expected to end in the same message and the same
        // countdown.
        QTest::addColumn<QString>("how");
        QTest::newRow("the stream ends") << "end";
        QTest::newRow("the item fails") << "fail";
        QTest::newRow("the picture stands still") << "still";
    }

    void aLostStreamComesBackByItself()
    {
        QFETCH(QString, how);
        auto &player = playing(1);
        // The service is down: the stream fails, and so does every request for it.
        m_server.on("GET", streamPath(1), json("{}", 404));
        if (how == "end") {
            m_engine->reachEnd();
        } else if (how == "fail") {
            m_engine->failItem(QStringLiteral("Playback failed: loading failed"));
        } else {
            // The time is set once and never moved again, which is all a frozen picture amounts to
            // here.
            m_engine->setTime(40);
            // The first tick sees the time; it stands still through the next ones.
            for (int tick = 0; tick <= TVPlayerViewModel::stallTicks; ++tick) {
                // Checked before each tick, so the message may appear only after the last one:
                // stallTicks + 1 ticks in all, the first of them just noting the time.
                QCOMPARE(player.errorMessage(), QString());
                player.tick();
            }
        }
        QTRY_COMPARE(player.errorMessage(), QStringLiteral("Ошибка воспроизведения. Попробуйте позже"));
        // No frozen picture behind the word.
        QVERIFY(!m_engine->hasItem());

        // The pause before each reload grows up to 30 ticks.
        QList<int> pauses;
        for (int round = 0; round < 7; ++round) {
            // Stops the test if no countdown is set, since the next line dereferences it.
            QVERIFY(player.reloadIn());
            const int pause = *player.reloadIn();
            pauses.append(pause);
            // With a pause of 4, three ticks must leave this count as it is and the fourth must
            // raise it.
            const int before = m_server.count("GET", streamPath(1));
            for (int tick = 1; tick < pause; ++tick)
                player.tick();
            QCOMPARE(m_server.count("GET", streamPath(1)), before);
            player.tick();
            QTRY_VERIFY(m_server.count("GET", streamPath(1)) > before);
            // The reload has to fail before the next countdown exists; without this wait the next
            // round would find none.
            QTRY_VERIFY(player.reloadIn().has_value());
        }
        // Each failure doubles the pause until 32 would follow 16, where the cap of 30 takes over
        // and stays.
        QCOMPARE(pauses, (QList<int>{1, 2, 4, 8, 16, 30, 30}));

        // The service is back: the next reload plays without a key, and the word goes.
        m_server.on("GET", streamPath(1), streamAnswer(1));
        m_engine->clearJournal();
        // Thirty ticks cover the longest pause. The short wait after each lets the answer arrive,
        // so the loop ends soon after the reload has loaded.
        for (int tick = 0; tick < 30 && !m_engine->isLoaded(); ++tick) {
            player.tick();
            QTest::qWait(20);
        }
        QTRY_VERIFY(m_engine->isLoaded());
        QCOMPARE(m_engine->journal(), (QStringList{playlistOf(1), "play"}));
        QVERIFY(player.errorMessage().isEmpty());
        QVERIFY(!player.reloadIn());
    }

    void leavingOrSwitchingEndsTheReloads()
    {
        auto &player = playing(1);
        m_server.on("GET", streamPath(1), json("{}", 404));
        m_engine->failItem(QStringLiteral("Playback failed"));
        QTRY_VERIFY(player.reloadIn());
        // Leaving the screen cancels the countdown at once, without waiting for a tick.
        player.disappear();
        QVERIFY(!player.reloadIn());
        const int before = m_server.count("GET", streamPath(1));
        // More than the longest pause of 30, so a countdown that was still alive would have run
        // out and sent a request.
        for (int tick = 0; tick < 40; ++tick)
            player.tick();
        QTest::qWait(100);
        QCOMPARE(m_server.count("GET", streamPath(1)), before);

        // A switch plays the next channel and repeats nothing of the lost one.
        auto &other = playing(1);
        m_engine->failItem(QStringLiteral("Playback failed"));
        QTRY_VERIFY(other.reloadIn());
        other.swipe(1000);
        // The countdown is dropped inside the swipe, before channel 2 has answered.
        QVERIFY(!other.reloadIn());
        QTRY_VERIFY(m_engine->isLoaded());
        QCOMPARE(shownChannel(), QString::fromStdString(idText(uuid(2))));
        const int lost = m_server.count("GET", streamPath(1));
        for (int tick = 0; tick < 40; ++tick)
            other.tick();
        QTest::qWait(100);
        // Again 40 ticks without a request for channel 1: the swipe has ended its reloads for
        // good, not merely delayed them.
        QCOMPARE(m_server.count("GET", streamPath(1)), lost);
        QVERIFY(other.errorMessage().isEmpty());
    }

    void stopBeforeADelayedAnswerPlaysNothing()
    {
        m_server.on("GET", streamPath(1), streamAnswer(1, 400));
        auto &player = makePlayer();
        QCoro::waitFor(player.start(uuid(1)));
        // The request has to have reached the server before the stop, or the test would show
        // nothing about a late answer.
        QTRY_COMPARE(m_server.count("GET", streamPath(1)), 1);
        player.stop();
        // Twice the answer's delay of 400 ms, so it has come in by the time the journal is
        // checked.
        QTest::qWait(800);
        // The stop is the sole entry: the answer that followed it was neither loaded nor played.
        QCOMPARE(m_engine->journal(), QStringList{"stop"});
        QVERIFY(!m_engine->hasItem());
    }

    void unknownChannelRequestsNoStream()
    {
        auto &player = makePlayer();
        LogCapture log;
        // Id 77 is not among the three channels of the list, so the lookup fails although the list
        // itself loads.
        QCoro::waitFor(player.start(uuid(77)));
        // Time for a request that should not come.
        QTest::qWait(200);
        QCOMPARE(m_server.count("GET", streamPath(77)), 0);
        QVERIFY(m_engine->journal().isEmpty());
        QCOMPARE(log.count("Channel is not in the channel list Id = " + QString::fromStdString(idText(uuid(77)))), 1);
    }

    void channelListFailure()
    {
        m_server.on("GET", channelsPath, json("{}", 503));
        auto &player = makePlayer();
        LogCapture log;
        QCoro::waitFor(player.start(uuid(1)));
        // Checked right after the wait: loading the list is part of the start task. The line
        // differs from the one for an unknown channel, so the two failures can be told apart in
        // the log.
        QCOMPARE(log.count("Error when load channel data Id = " + QString::fromStdString(idText(uuid(1)))), 1);
        QVERIFY(m_engine->journal().isEmpty());
    }

    void programmeOfTheChannelShown()
    {
        m_server.on("GET", onAirPath, onAirAnswer(1, "Новости"));
        auto &player = playing(1);
        QTRY_COMPARE(player.programTitle(), QStringLiteral("Новости"));
        // The stream and programme requests go out together and may arrive in either order.
        std::string onAirQuery;
        // Each match overwrites the one before, which leaves the query of the latest programme
        // request.
        for (const auto &request : m_server.requests())
            if (request.path == onAirPath)
                onAirQuery = request.rawQuery;
        QVERIFY(onAirQuery.find("channelIds=" + idText(uuid(1))) != std::string::npos);
        // After a switch an empty answer clears it: the bar never shows the old channel's programme.
        m_server.on("GET", onAirPath, json("[]"));
        player.swipe(1000);
        QTRY_VERIFY(!player.hasProgram());
        // A failed request keeps what there is and says so.
        m_server.on("GET", onAirPath, onAirAnswer(3, "Кино"));
        player.swipe(1000);
        QTRY_COMPARE(player.programTitle(), QStringLiteral("Кино"));
        m_server.on("GET", onAirPath, json("{}", 500));
        LogCapture log;
        // Called directly and awaited, so the title and the log can be checked at once. The failed
        // request must not clear the programme, unlike the empty answer above.
        QCoro::waitFor(player.loadCurrentProgram());
        QCOMPARE(player.programTitle(), QStringLiteral("Кино"));
        QCOMPARE(log.count("Error when load current program for channel Id = " + QString::fromStdString(idText(uuid(3)))
                           + ", Title = Канал 3"),
                 1);
    }

    void programmeBarTicks()
    {
        m_server.on("GET", onAirPath, onAirAnswer(1, "Новости"));
        auto &player = makePlayer();
        // Takes the id as text without braces, where start takes the QUuid itself.
        player.appear(uuid(1).toString(QUuid::WithoutBraces));
        QTRY_VERIFY(player.isProgramBarShown());
        // The bar stays for ten ticks: the first nine leave it up and the tenth, after the loop,
        // hides it. The tick number is printed if it goes too early.
        for (int tick = 1; tick <= 9; ++tick) {
            player.tick();
            QVERIFY2(player.isProgramBarShown(), qPrintable(QString::number(tick)));
        }
        player.tick();
        QVERIFY(!player.isProgramBarShown());
        // A swipe shows it for ten ticks again.
        m_server.on("GET", onAirPath, onAirAnswer(2, "Кино"));
        player.swipe(1000);
        QTRY_VERIFY(player.isProgramBarShown());
    }

    void inactivityStop()
    {
        auto &player = playing(1);
        QSignalSpy stopped(&player, &TVPlayerViewModel::inactivityStopped);
        // One tick short of the limit, so the countdown stands at 1 and the stream still plays;
        // the next tick ends it.
        for (int tick = 1; tick < PlayerConst::maxNonActiveWatchTime; ++tick)
            player.tick();
        QCOMPARE(player.nonActiveWatchTime(), std::optional<int>(1));
        QVERIFY(!player.isStoppedForInactivity());
        QVERIFY(m_engine->isLoaded());
        player.tick();
        QVERIFY(player.isStoppedForInactivity());
        QCOMPARE(stopped.size(), 1);
        QVERIFY(!m_engine->hasItem());
        // Further ticks stop nothing more; swipes are ignored.
        m_engine->clearJournal();
        player.tick();
        // While stopped for inactivity the player takes no swipe, so the journal must stay empty.
        player.swipe(1000);
        QTest::qWait(100);
        QVERIFY(m_engine->journal().isEmpty());
        QCOMPARE(stopped.size(), 1);
    }

    void continueRestartsTheChannelWatched()
    {
        auto &player = makePlayer();
        player.appear(uuid(1).toString(QUuid::WithoutBraces));
        QTRY_VERIFY(m_engine->isLoaded());
        player.swipe(1000);
        QTRY_COMPARE(shownChannel(), QString::fromStdString(idText(uuid(2))));
        // A swipe restarted the count.
        for (int tick = 1; tick < PlayerConst::maxNonActiveWatchTime; ++tick)
            player.tick();
        QVERIFY(!player.isStoppedForInactivity());
        player.tick();
        QVERIFY(player.isStoppedForInactivity());
        m_engine->clearJournal();
        // Resumes channel 2, where the swipe led, not channel 1, which appear was given.
        player.continueWatching();
        QVERIFY(!player.isStoppedForInactivity());
        // The programme bar gets its ten ticks back inside the call, before the stream is loaded.
        QCOMPARE(player.showProgramBarTime(), std::optional<int>(10));
        QTRY_COMPARE(m_engine->journal(), (QStringList{playlistOf(2), "play"}));
    }

    void disappearStops()
    {
        auto &player = makePlayer();
        player.appear(uuid(1).toString(QUuid::WithoutBraces));
        QTRY_VERIFY(m_engine->isLoaded());
        player.disappear();
        QVERIFY(!m_engine->hasItem());
        // Showing it again plays again, without resetting the inactivity count.
        for (int tick = 0; tick < 5; ++tick)
            player.tick();
        player.appear(uuid(1).toString(QUuid::WithoutBraces));
        QTRY_VERIFY(m_engine->isLoaded());
        // The five ticks were sent while the screen was away and still count, and appearing again
        // does not refill the countdown.
        QCOMPARE(player.nonActiveWatchTime(), std::optional<int>(PlayerConst::maxNonActiveWatchTime - 5));
    }

    void elapsedFraction_data()
    {
        QTest::addColumn<int>("startOffset"); // seconds from now
        QTest::addColumn<int>("endOffset");
        QTest::addColumn<double>("fraction");
        // Began 1800 s ago and ends in 1800 s: 1800 of 3600 gives 0.5.
        QTest::newRow("half way") << -1800 << 1800 << 0.5;
        // Elapsed over length would be -600 / 600 = -1 here and 1200 / 600 = 2 in the next row;
        // the result is held between 0 and 1.
        QTest::newRow("not started") << 600 << 1200 << 0.0;
        QTest::newRow("over") << -1200 << -600 << 1.0;
        // A length of zero must give 0 instead of a division by zero.
        QTest::newRow("no length") << -600 << -600 << 0.0;
        // Plain division would give -600 / -1200 = 0.5, a believable but wrong value, so a
        // negative length needs its own case.
        QTest::newRow("end before start") << 600 << -600 << 0.0;
    }

    void elapsedFraction()
    {
        QFETCH(int, startOffset);
        QFETCH(int, endOffset);
        QFETCH(double, fraction);
        // A fixed moment passed as an argument, so the result does not depend on when the test
        // runs.
        const QDateTime now(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
        QCOMPARE(TVPlayerViewModel::elapsedFraction(now.addSecs(startOffset), now.addSecs(endOffset), now), fraction);
    }

    void destroyedWithAnswersOnTheirWay()
    {
        m_server.on("GET", streamPath(1), streamAnswer(1, 300));
        m_server.on("GET", onAirPath, onAirAnswer(1, "Новости", 300));
        auto &player = makePlayer();
        player.appear(uuid(1).toString(QUuid::WithoutBraces));
        // Makes sure that the stream request is really open when the player is destroyed.
        QTRY_COMPARE(m_server.count("GET", streamPath(1)), 1);
        m_player.reset();
        // Both answers, due after 300 ms, arrive with the player gone. There is nothing to
        // compare: the test passes if handling them does not crash the run.
        QTest::qWait(600);
    }
};

// No window is needed: the substitute engine stands in for playback, and a core application
// supplies the event loop for server and timers.
QTEST_GUILESS_MAIN(TestTVPlayerViewModel)
#include "tst_tvplayerviewmodel.moc"
