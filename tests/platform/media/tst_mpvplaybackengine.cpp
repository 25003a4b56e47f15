// The libmpv engine headless (no video or audio device) against HLS over loopback HTTPS with the test CA.
#include "ScriptedServer.h"
#include "TestPaths.h"
#include "platform/media/MpvPlaybackEngine.h"

#include <demo/DemoBackend.h>
#include <demo/LiveTv.h>

#include <QCoroTask>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QTemporaryFile>
#include <QTest>

#include <mpv/client.h>

#include <cmath>
#include <memory>
#include <unistd.h>

using namespace quenvia;
using namespace quenvia::test;
using namespace std::chrono_literals;
using Outcome = PlaybackEngine::LoadOutcome;

namespace {

// The CA goes in twice: caBundlePath becomes mpv's tls-ca-file, while `tls` is the configuration
// for requests made through Qt. Both must name the same file, or one side would refuse a server
// the other accepts.
MpvEngineSettings testSettings(const QString &caFile = caCertificatePath())
{
    MpvEngineSettings settings = MpvEngineSettings::headless();
    settings.caBundlePath = caFile;
    settings.tls.addCaCertificates(QSslCertificate::fromPath(caFile));
    return settings;
}

QString mpvProperty(PlaybackEngine &engine, const char *name)
{
    char *value = mpv_get_property_string(static_cast<MpvPlaybackEngine &>(engine).core()->handle(), name);
    const QString text = value ? QString::fromUtf8(value) : QString();
    // mpv allocated the string, so mpv has to free it; null is allowed here.
    mpv_free(value);
    return text;
}

// The advertised bandwidth of the variant with this width, from the generated master playlist.
double generatedBandwidth(int width)
{
    QFile file(mediaDir() + QStringLiteral("/film/master.m3u8"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Relies on RESOLUTION following BANDWIDTH directly, as the generated playlist has it:
    // "BANDWIDTH=500000,RESOLUTION=640x360" would give 500000 for width 640.
    const QRegularExpression variant(QStringLiteral(R"(BANDWIDTH=(\d+),RESOLUTION=(\d+)x)"));
    for (auto it = variant.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(2).toInt() == width)
            return m.captured(1).toDouble();
    }
    // No real bandwidth is negative, so a missing file or width makes the caller's comparison
    // fail.
    return -1;
}

// Everything written to standard output and error (Qt's messages and any library's own) while it lives.
class CapturedOutput
{
public:
    // Works on the file descriptors because a C library writes there without passing through Qt.
    // The flush comes first: text still buffered from earlier would otherwise end up in the
    // capture.
    CapturedOutput()
    {
        m_file.open();
        fflush(stdout);
        fflush(stderr);
        m_savedOut = dup(STDOUT_FILENO);
        m_saved = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDOUT_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    // A failing QVERIFY returns from the test before take(); the real outputs must come back then
    // too, or later results would vanish into the file.
    ~CapturedOutput() { restore(); }
    QByteArray take()
    {
        // Restoring first flushes what is still buffered into the file. The redirected descriptors
        // share their offset with m_file, which therefore stands at the end and has to be rewound.
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        // m_saved doubles as the mark for "already restored", so the destructor does nothing after
        // take() and no descriptor is closed twice.
        if (m_saved < 0)
            return;
        fflush(stdout);
        fflush(stderr);
        dup2(m_savedOut, STDOUT_FILENO);
        dup2(m_saved, STDERR_FILENO);
        close(m_savedOut);
        close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_savedOut = -1;
    int m_saved = -1;
};

} // namespace

// Each test builds its own engine, while the server is shared. cleanup() drops the scripts after
// each function or row, so an answer scripted for one test cannot reach the next.
class TestMpvPlaybackEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void settingsReadBack();
    void playPauseResume();
    void seekLands();
    void seekBeforeLoadLandsAfter();
    void endKeepsTheItemUntilStop();
    void audioTracksRuFirstAndSwitch();
    void audioSwitchKeepsThePosition();
    void indicatedBitrateIsTheVariantsBandwidth();
    void badInput_data();
    void badInput();
    void stalledServerFailsAtTheBound();
    void signedAddressStaysOutOfTheOutput();
    void livePlaylistPlays();
    void liveStreamWhosePlaylistGoesAwayFails();
    void destroyedWhileLoadAndSeekPending();

private:
    QUrl url(const QString &path) const { return QUrl(m_server->baseUrl() + path); }
    QUrl filmUrl() const { return url(QStringLiteral("media/film/master.m3u8")); }
    std::unique_ptr<MpvPlaybackEngine> loadedFilm();

    std::unique_ptr<ScriptedServer> m_server;
};

void TestMpvPlaybackEngine::initTestCase()
{
    m_server = std::make_unique<ScriptedServer>(true);
    QVERIFY(QFile::exists(mediaDir() + QStringLiteral("/film/master.m3u8")));
}

void TestMpvPlaybackEngine::cleanup()
{
    m_server->clearScripts();
}

// Returns an engine with the film loaded and still paused. QVERIFY cannot be used in a function
// that returns a value, so a failed load is only logged and the engine returned all the same: the
// checks of the caller have to catch it.
std::unique_ptr<MpvPlaybackEngine> TestMpvPlaybackEngine::loadedFilm()
{
    auto engine = std::make_unique<MpvPlaybackEngine>(testSettings());
    engine->load(filmUrl(), {QStringLiteral("ru")});
    if (QCoro::waitFor(engine->waitUntilLoaded(20s)) != Outcome::loaded)
        qWarning().noquote() << "the film did not load:" << engine->itemError();
    return engine;
}

void TestMpvPlaybackEngine::settingsReadBack()
{
    MpvPlaybackEngine engine(testSettings());
    // The properties below are read from the core, which is of use only if it started.
    QVERIFY(engine.startupError().isEmpty());
    // Values are compared as mpv prints them, hence "60.000000" for a time-out of 60 s. The
    // protocol whitelist has no "file" entry, which badInput() relies on for a playlist that
    // points to the local disk.
    const QList<std::pair<const char *, QString>> expected = {
        {"options/config", "no"}, {"options/load-scripts", "no"}, {"options/ytdl", "no"},
        {"options/osc", "no"}, {"options/input-default-bindings", "no"}, {"options/input-vo-keyboard", "no"},
        {"options/terminal", "no"}, {"options/idle", "yes"}, {"options/keep-open", "yes"},
        {"options/network-timeout", "60.000000"}, {"options/tls-verify", "yes"},
        // A box's share for the demuxer: 32 MiB ahead, 16 MiB played (mpv's own: 150 MiB and 50 MiB).
        {"options/demuxer-max-bytes", "33554432"}, {"options/demuxer-max-back-bytes", "16777216"},
        {"options/tls-ca-file", caCertificatePath()}, {"options/vo", "null"}, {"options/ao", "null"},
        {"options/demuxer-lavf-o", "protocol_whitelist=http,https,tls,tcp,crypto"},
    };
    for (const auto &[name, value] : expected)
        QCOMPARE(mpvProperty(engine, name), value);
}

void TestMpvPlaybackEngine::playPauseResume()
{
    auto engine = loadedFilm();
    QCOMPARE(engine->itemStatus(), PlaybackEngine::ItemStatus::loaded);
    QVERIFY(std::abs(engine->duration() - 20.0) < 0.5);
    QVERIFY(engine->isPaused());

    engine->play();
    QTRY_VERIFY_WITH_TIMEOUT(engine->currentTime() > 1.0, 10000);
    engine->pause();
    QTRY_VERIFY(engine->isPaused());
    // Reports still on their way under load land first: the engine shows mpv's own paused time.
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(engine->currentTime() - mpvProperty(*engine, "time-pos").toDouble()) < 0.001,
                             5000);
    // Taken only once the engine and mpv agree; a report arriving after this would make the
    // comparison below fail.
    const double held = engine->currentTime();
    QTest::qWait(700);
    QCOMPARE(engine->currentTime(), held);

    engine->play();
    // Resuming must carry on from the held position: the bound is relative to it, not to the start
    // of the film.
    QTRY_VERIFY_WITH_TIMEOUT(engine->currentTime() > held + 0.4, 10000);
    QVERIFY(!engine->isPaused());
}

void TestMpvPlaybackEngine::seekLands()
{
    auto engine = loadedFilm();
    QVERIFY(QCoro::waitFor(engine->seek(12)));
    // No retry here: when seek() completes with true, currentTime() must already show the new
    // position.
    QVERIFY2(std::abs(engine->currentTime() - 12.0) < 0.3, qPrintable(QString::number(engine->currentTime())));
    // NaN is no position, so the task has to complete with false instead of staying pending.
    QVERIFY(!QCoro::waitFor(engine->seek(std::nan(""))));
}

void TestMpvPlaybackEngine::seekBeforeLoadLandsAfter()
{
    MpvPlaybackEngine engine(testSettings());
    engine.load(filmUrl());
    // A QCoro task starts running at the call, so the seek is requested while the film is still
    // loading and has to be kept until it can be carried out.
    auto seek = engine.seek(12);
    QVERIFY(QCoro::waitFor(std::move(seek)));
    QCOMPARE(engine.itemStatus(), PlaybackEngine::ItemStatus::loaded);
    QVERIFY2(std::abs(engine.currentTime() - 12.0) < 0.3, qPrintable(QString::number(engine.currentTime())));
    // Neither the load nor the kept seek may start playback on its own.
    QVERIFY(engine.isPaused());
}

void TestMpvPlaybackEngine::endKeepsTheItemUntilStop()
{
    auto engine = loadedFilm();
    // Leaves 1.5 s of the 20 s film to play, so the end is reached quickly.
    QVERIFY(QCoro::waitFor(engine->seek(18.5)));
    engine->play();
    QTRY_VERIFY2_WITH_TIMEOUT(engine->isEndReached(), qPrintable(QString::number(engine->currentTime()) + (engine->isPaused() ? " paused" : " playing") + " " + engine->itemError()), 10000);
    // Time for an unwanted unload to show: with keep-open the item has to stay, paused on its last
    // frame.
    QTest::qWait(500);
    QVERIFY(engine->isLoaded());
    QVERIFY(engine->hasItem());
    QVERIFY(engine->isPaused());
    QVERIFY2(engine->currentTime() > engine->duration() - 0.5, qPrintable(QString::number(engine->currentTime())));

    engine->stop();
    QVERIFY(!engine->hasItem());
    // NaN stands for "no position", which keeps it apart from a real time of 0.
    QVERIFY(std::isnan(engine->currentTime()));
    QTest::qWait(200); // late reports of the stopped item change nothing
    QVERIFY(!engine->hasItem());
    QVERIFY(std::isnan(engine->duration()));
}

void TestMpvPlaybackEngine::audioTracksRuFirstAndSwitch()
{
    auto engine = loadedFilm();
    QTRY_COMPARE(engine->audioTracks().size(), 2);
    QCOMPARE(engine->audioTracks().at(0).language, QStringLiteral("ru"));
    QCOMPARE(engine->audioTracks().at(1).language, QStringLiteral("en"));
    QCOMPARE(engine->selectedAudioTrack(), 0);

    engine->selectAudioTrack(1);
    // First mpv's own track, then the engine's index: the second follows only when mpv's report
    // has arrived.
    QTRY_COMPARE(mpvProperty(*engine, "current-tracks/audio/lang"), QStringLiteral("en"));
    QTRY_COMPARE(engine->selectedAudioTrack(), 1);

    // English preferred: the load starts on it.
    engine->load(filmUrl(), {QStringLiteral("eng")});
    QCOMPARE(QCoro::waitFor(engine->waitUntilLoaded(20s)), Outcome::loaded);
    // The preference changes the selection, not the list: Russian is still at 0, so English is at
    // 1. The code "eng" has to match the track's "en".
    QTRY_COMPARE(engine->selectedAudioTrack(), 1);
}

void TestMpvPlaybackEngine::audioSwitchKeepsThePosition()
{
    auto engine = loadedFilm();
    // Selecting by index needs the list, which may be reported after the load has completed.
    QTRY_COMPARE(engine->audioTracks().size(), 2);
    // The switch restarts playback where it stands; a jump still on its way is where it stands.
    auto seek = engine->seek(12);
    engine->selectAudioTrack(1);
    // The seek must still succeed although the switch was requested before it had landed.
    QVERIFY(QCoro::waitFor(std::move(seek)));
    QTRY_COMPARE(mpvProperty(*engine, "current-tracks/audio/lang"), QStringLiteral("en"));
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(mpvProperty(*engine, "time-pos").toDouble() - 12.0) < 0.3, 5000);
    // A late jump back would come in this pause; the engine's own time is checked only after it.
    QTest::qWait(300);
    QVERIFY2(std::abs(engine->currentTime() - 12.0) < 0.3, qPrintable(QString::number(engine->currentTime())));

    // From a time between keyframes the stream's demuxer lands on the next keyframe (2 s apart here):
    // never before the time, at most that far after it.
    engine->selectAudioTrack(0);
    QTRY_COMPARE(mpvProperty(*engine, "current-tracks/audio/lang"), QStringLiteral("ru"));
    QTest::qWait(300);
    // Upper bound: 12 s plus the 2 s between keyframes, with half a second to spare. The lower one
    // leaves 0.1 s for rounding.
    QVERIFY2(engine->currentTime() > 11.9 && engine->currentTime() < 14.5,
             qPrintable(QString::number(engine->currentTime())));
    QVERIFY(engine->isPaused());
}

void TestMpvPlaybackEngine::indicatedBitrateIsTheVariantsBandwidth()
{
    auto engine = loadedFilm();
    // NaN until the engine knows the bitrate.
    QTRY_VERIFY(!std::isnan(engine->indicatedBitrate()));
    // Which variant mpv picks is not fixed here, so the expected bandwidth is looked up by the
    // width actually being decoded.
    const int width = mpvProperty(*engine, "current-tracks/video/demux-w").toInt();
    QVERIFY(width > 0);
    QCOMPARE(engine->indicatedBitrate(), generatedBandwidth(width));
}

void TestMpvPlaybackEngine::badInput_data()
{
    QTest::addColumn<QString>("path");        // scripted at this path, or empty for the address itself
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("address");     // relative to the server, or absolute
    QTest::addColumn<QString>("caFile");
    QTest::addColumn<QString>("errorPart");

    const QString ca = caCertificatePath();
    QTest::newRow("404 playlist") << QString() << QByteArray() << 0 << "media/film/none.m3u8" << ca << "HTTP error 404";
    // The master playlist itself is fine; its only entry resolves to /bad/missing/index.m3u8, for
    // which nothing is scripted.
    QTest::newRow("missing variant")
        << "/bad/master.m3u8"
        << QByteArray("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=100000\nmissing/index.m3u8\n") << 200
        << "bad/master.m3u8" << ca << "Playback failed";
    // Both playlist entries name seg.ts, which badInput() serves as 4000 letters x: the transfers
    // succeed, but there is nothing to decode.
    QTest::newRow("broken segment")
        << "/bad/index.m3u8"
        << QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXT-X-PLAYLIST-TYPE:VOD\n#EXTINF:2.0,\nseg.ts\n"
                      "#EXTINF:2.0,\nseg.ts\n#EXT-X-ENDLIST\n")
        << 200 << "bad/index.m3u8" << ca << "Playback failed";
    // A playlist fetched over the network must not lead mpv to a local file.
    QTest::newRow("entry on file://")
        << "/bad/local.m3u8"
        << ("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=100000\nfile://" + mediaDir().toUtf8()
            + "/film/stream_1/index.m3u8\n")
        << 200 << "bad/local.m3u8" << ca << "Playback failed";
    // The address is the good film's; only the CA differs, so the failure can only come from the
    // certificate check.
    QTest::newRow("unknown CA") << QString() << QByteArray() << 0 << "media/film/master.m3u8"
                                << otherCaCertificatePath() << "certificate";
    // This row and the next two are refused for their scheme, and the error has to mention http.
    QTest::newRow("empty address") << QString() << QByteArray() << 0 << "" << ca << "http";
    QTest::newRow("file address") << QString() << QByteArray() << 0 << "file:///etc/passwd" << ca << "http";
    QTest::newRow("ftp address") << QString() << QByteArray() << 0 << "ftp://127.0.0.1/film.m3u8" << ca << "http";
}

void TestMpvPlaybackEngine::badInput()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, address);
    QFETCH(QString, caFile);
    QFETCH(QString, errorPart);

    if (!path.isEmpty()) {
        m_server->on("GET", path.toStdString(), {status, body.toStdString(), "application/vnd.apple.mpegurl"});
        // The segment of the broken playlist: not a transport stream.
        m_server->on("GET", "/bad/seg.ts", {200, std::string(4000, 'x'), "video/mp2t"});
    }
    // A colon marks an absolute address. The empty one must stay an empty QUrl: url() would turn
    // it into the server's base address.
    const QUrl target = address.isEmpty() || address.contains(QLatin1String(":"))
        ? QUrl(address) : url(address);
    MpvPlaybackEngine engine(testSettings(caFile));
    engine.load(target);
    engine.play();
    QCOMPARE(QCoro::waitFor(engine.waitUntilLoaded(20s)), Outcome::failed);
    // The reason may be logged just after the failure is reported.
    QTRY_VERIFY2_WITH_TIMEOUT(engine.itemError().contains(errorPart, Qt::CaseInsensitive),
                              qPrintable(engine.itemError()), 5000);
    QCOMPARE(engine.itemStatus(), PlaybackEngine::ItemStatus::failed);
    // Seeking in a failed item must complete with false instead of waiting for a load that will
    // not come.
    QVERIFY(!QCoro::waitFor(engine.seek(3)));
}

void TestMpvPlaybackEngine::stalledServerFailsAtTheBound()
{
    // The last value holds the answer back for 8 s, well past the bound of 1.5 s given below.
    m_server->on("GET", "/slow/master.m3u8", {200, "#EXTM3U\n", "application/vnd.apple.mpegurl", {}, 8000});
    MpvPlaybackEngine engine(testSettings());
    engine.load(url(QStringLiteral("slow/master.m3u8")));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(QCoro::waitFor(engine.waitUntilLoaded(1500ms)), Outcome::failed);
    // Below the 8 s of the delay, so the failure cannot have been caused by the late answer.
    QVERIFY(timer.elapsed() < 4000);
    QCOMPARE(engine.itemError(), QStringLiteral("Playback did not start within 1.5 s"));
    // The engine stays usable.
    engine.load(filmUrl());
    // The earlier request may still be stalled at this point; the new load must not wait for it or
    // inherit its failure.
    QCOMPARE(QCoro::waitFor(engine.waitUntilLoaded(20s)), Outcome::loaded);
}

void TestMpvPlaybackEngine::signedAddressStaysOutOfTheOutput()
{
    // Declared outside the block so that the engine is gone before take(): what it writes while
    // shutting down is searched as well.
    CapturedOutput captured;
    {
        MpvPlaybackEngine engine(testSettings());
        // The failed request is the one that makes mpv complain about the address, token included.
        engine.load(url(QStringLiteral("media/film/none.m3u8?token=SIGNED-404")));
        QCOMPARE(QCoro::waitFor(engine.waitUntilLoaded(20s)), Outcome::failed);
        QVERIFY(!engine.itemError().contains(QLatin1String("SIGNED")));
        engine.load(url(QStringLiteral("media/film/master.m3u8?token=SIGNED-OK")));
        QCOMPARE(QCoro::waitFor(engine.waitUntilLoaded(20s)), Outcome::loaded);
        engine.play();
        // Playing on for a while brings in the messages of the playback phase too.
        QTest::qWait(1500);
        QVERIFY(!engine.itemError().contains(QLatin1String("SIGNED")));
    }
    const QByteArray output = captured.take();
    // Without this, the two checks below would also pass on a capture that caught nothing.
    QVERIFY2(output.contains("404"), output.constData()); // mpv's complaint did reach the log
    QVERIFY2(!output.contains("SIGNED"), output.constData());
    QVERIFY2(!output.contains("token="), output.constData());
}

void TestMpvPlaybackEngine::livePlaylistPlays()
{
    const auto &channel = m_server->demo()->liveTv().channels().front();
    const QUrl live(QString::fromStdString(m_server->demo()->liveTv().streamUrl(channel)) + "/playlist.m3u8");
    // The stream must come from the test server, or the test CA would not fit and the test would
    // depend on the outside.
    QVERIFY(live.toString().startsWith(m_server->baseUrl()));
    MpvPlaybackEngine engine(testSettings());
    engine.load(live);
    engine.play();
    QCOMPARE(QCoro::waitFor(engine.waitUntilLoaded(20s)), Outcome::loaded);
    QTRY_VERIFY_WITH_TIMEOUT(!std::isnan(engine.currentTime()), 10000);
    // A live stream need not begin at 0, so progress is measured from the first time reported.
    const double start = engine.currentTime();
    QTRY_VERIFY_WITH_TIMEOUT(engine.currentTime() > start + 1.0, 15000);
    QVERIFY(engine.itemError().isEmpty());
}

void TestMpvPlaybackEngine::liveStreamWhosePlaylistGoesAwayFails()
{
    const auto &channel = m_server->demo()->liveTv().channels().front();
    const QUrl live(QString::fromStdString(m_server->demo()->liveTv().streamUrl(channel)) + "/playlist.m3u8");
    MpvPlaybackEngine engine(testSettings());
    PlaybackLoadOptions options;
    // Tells the engine that this is a live stream; livePlaylistPlays() loads the same address
    // without the option.
    options.live = true;
    engine.load(live, options);
    engine.play();
    QCOMPARE(QCoro::waitFor(engine.waitUntilLoaded(20s)), Outcome::loaded);
    QTRY_VERIFY_WITH_TIMEOUT(engine.currentTime() > 0.5, 15000);

    // The service goes away: the playlist is not to be had any more. What was listed plays out, then the
    // item fails instead of standing on its last frame.
    m_server->on("GET", live.path().toStdString(), {503, "down", "text/plain", {}, 0});
    // The long limit covers the segments already listed, which are played before the failure
    // shows.
    QTRY_COMPARE_WITH_TIMEOUT(engine.itemStatus(), PlaybackEngine::ItemStatus::failed, 40000);
    QVERIFY(!engine.itemError().isEmpty());

    // Back again: a new load plays.
    m_server->clearScripts();
    engine.load(live, options);
    engine.play();
    QCOMPARE(QCoro::waitFor(engine.waitUntilLoaded(20s)), Outcome::loaded);
    const double start = engine.currentTime();
    QTRY_VERIFY_WITH_TIMEOUT(engine.currentTime() > start + 1.0, 15000);
}

void TestMpvPlaybackEngine::destroyedWhileLoadAndSeekPending()
{
    m_server->on("GET", "/slow/master.m3u8", {200, "#EXTM3U\n", "application/vnd.apple.mpegurl", {}, 5000});
    // A plain pointer, so that the engine can be deleted while the two tasks below are still
    // pending.
    auto *engine = new MpvPlaybackEngine(testSettings());
    engine->load(url(QStringLiteral("slow/master.m3u8")));
    auto wait = engine->waitUntilLoaded(20s);
    auto seek = engine->seek(5);
    QTest::qWait(300); // mpv is inside the stalled request now
    delete engine;
    // The tasks outlive the engine: its destructor has to complete them, the wait with `stopped`
    // and the seek with false, or waitFor() would hang here.
    QCOMPARE(QCoro::waitFor(std::move(wait)), Outcome::stopped);
    QVERIFY(!QCoro::waitFor(std::move(seek)));

    // And with a loaded item playing and a seek in flight.
    auto film = loadedFilm();
    film->play();
    auto late = film->seek(15);
    // No turn of the event loop lies between the seek and this, so the seek is still open when the
    // engine goes.
    film.reset();
    QVERIFY(!QCoro::waitFor(std::move(late)));
}

QTEST_GUILESS_MAIN(TestMpvPlaybackEngine)
#include "tst_mpvplaybackengine.moc"
