// The engine contract as the view models see it, on the substitute engine: load outcomes, waits with
// a bound, queued seeks, tracks, the journal, and waits that outlive the engine.
#include "platform/media/ScriptedPlaybackEngine.h"

#include <QCoroTask>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace quenvia;
using namespace std::chrono_literals;
using Outcome = PlaybackEngine::LoadOutcome;

namespace {

// Carries a query, so the tests that compare the journal or the loaded addresses with it check
// that the address is kept whole there.
const QUrl film(QStringLiteral("https://127.0.0.1/media/film/master.m3u8?token=secret"));

QList<PlaybackAudioTrack> ruEn()
{
    return {{1, QStringLiteral("ru"), QString()}, {2, QStringLiteral("en"), QString()}};
}

} // namespace

// Each test builds its own engine, so no script, journal or held state carries over. The engine's
// answers arrive through the event loop, which runs while QCoro::waitFor blocks; between two plain
// calls nothing pending can complete.
class TestScriptedPlaybackEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadOutcomes_data();
    void loadOutcomes();
    void refusedAddresses_data();
    void refusedAddresses();
    void heldLoadFailsAtTheBound();
    void seekBeforeLoadLandsAfterIt();
    void seekFailsWhenTheItemGoes();
    void stopEndsTheItemAndItsWaits();
    void preferredLanguageSelectsItsTrack();
    void endKeepsTheItem();
    void waitsOutliveTheEngine();
};

void TestScriptedPlaybackEngine::loadOutcomes_data()
{
    QTest::addColumn<ScriptedLoad>("script");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("error");
    QTest::addColumn<double>("duration");

    // A default script loads successfully with a duration of 5400 s; endKeepsTheItem relies on the
    // same default.
    QTest::newRow("film") << ScriptedLoad{} << Outcome::loaded << QString() << 5400.0;
    ScriptedLoad live;
    // NaN stands for a duration that is not known, as distinct from one of 0 s.
    live.duration = std::nan("");
    QTest::newRow("live, no duration") << live << Outcome::loaded << QString() << std::nan("");
    ScriptedLoad broken;
    broken.fails = true;
    broken.error = QStringLiteral("HTTP error 404 Not Found");
    QTest::newRow("fails") << broken << Outcome::failed << broken.error << std::nan("");
}

void TestScriptedPlaybackEngine::loadOutcomes()
{
    QFETCH(ScriptedLoad, script);
    QFETCH(Outcome, outcome);
    QFETCH(QString, error);
    QFETCH(double, duration);

    ScriptedPlaybackEngine engine;
    engine.setLoadScript({script});
    engine.load(film);
    // load returns with the item still loading, and the scripted outcome shows after the wait
    // below.
    QCOMPARE(engine.itemStatus(), PlaybackEngine::ItemStatus::loading);
    QVERIFY(engine.isPaused());
    QCOMPARE(QCoro::waitFor(engine.waitUntilLoaded(1s)), outcome);
    QCOMPARE(engine.itemError(), error);
    // Holds for the failing row too: a failed item is still the engine's item.
    QCOMPARE(engine.hasItem(), true);
    // NaN is unequal to itself under ==, so the unknown duration is asked for by kind and not by
    // value.
    if (std::isnan(duration))
        QVERIFY(std::isnan(engine.duration()));
    else
        QCOMPARE(engine.duration(), duration);
    QCOMPARE(engine.loadedAddresses(), QList<QUrl>{film});
}

void TestScriptedPlaybackEngine::refusedAddresses_data()
{
    QTest::addColumn<QUrl>("address");
    QTest::newRow("empty") << QUrl();
    QTest::newRow("file") << QUrl(QStringLiteral("file:///etc/passwd"));
    // Three slashes leave the host empty and make film.m3u8 the path, so the right scheme alone is
    // not enough.
    QTest::newRow("no host") << QUrl(QStringLiteral("https:///film.m3u8"));
    QTest::newRow("rtmp") << QUrl(QStringLiteral("rtmp://127.0.0.1/live"));
}

void TestScriptedPlaybackEngine::refusedAddresses()
{
    QFETCH(QUrl, address);
    ScriptedPlaybackEngine engine;
    engine.load(address);
    // The refusal is immediate: the status is failed before any event loop has run, and the later
    // wait reports that same result.
    QCOMPARE(engine.itemStatus(), PlaybackEngine::ItemStatus::failed);
    QVERIFY(!engine.itemError().isEmpty());
    QCOMPARE(QCoro::waitFor(engine.waitUntilLoaded(1s)), Outcome::failed);
    QVERIFY(engine.loadedAddresses().isEmpty()); // never reached the decoder
    // The journal records the call as it was made, even one that was refused.
    QCOMPARE(engine.journal(), QStringList{QStringLiteral("load ") + address.toString()});
}

void TestScriptedPlaybackEngine::heldLoadFailsAtTheBound()
{
    ScriptedPlaybackEngine engine;
    ScriptedLoad stalls;
    // A held load stays open until finishLoad, so the bound of the wait is what ends it here.
    stalls.held = true;
    engine.setLoadScript({stalls});
    engine.load(film);
    QCOMPARE(QCoro::waitFor(engine.waitUntilLoaded(50ms)), Outcome::failed);
    // The wait itself fails the item when its bound passes; 50 ms appears in the message as 0.05
    // s.
    QCOMPARE(engine.itemError(), QStringLiteral("Playback did not start within 0.05 s"));
    engine.finishLoad(); // too late: changes nothing
    QCOMPARE(engine.itemStatus(), PlaybackEngine::ItemStatus::failed);
}

void TestScriptedPlaybackEngine::seekBeforeLoadLandsAfterIt()
{
    ScriptedPlaybackEngine engine;
    engine.load(film);
    auto seek = engine.seek(12);
    // The seek enters the journal when it is called, while the position stays NaN until the item
    // has loaded.
    QCOMPARE(engine.journal(), (QStringList{QStringLiteral("load ") + film.toString(), QStringLiteral("seek 12")}));
    QVERIFY(std::isnan(engine.currentTime()));
    QVERIFY(QCoro::waitFor(std::move(seek)));
    QCOMPARE(engine.currentTime(), 12.0);
    QVERIFY(engine.isPaused()); // a seek does not start playback
}

void TestScriptedPlaybackEngine::seekFailsWhenTheItemGoes()
{
    ScriptedPlaybackEngine engine;
    engine.load(film);
    QCOMPARE(QCoro::waitFor(engine.waitUntilLoaded(1s)), Outcome::loaded);
    // Held seeks stay unanswered, so failItem meets one that is still pending and has to end it
    // with false.
    engine.setHoldSeeks(true);
    auto seek = engine.seek(30);
    engine.failItem(QStringLiteral("segment broken"));
    QVERIFY(!QCoro::waitFor(std::move(seek)));
    // A target that is not a number answers false too, and does not leave the caller waiting.
    QVERIFY(!QCoro::waitFor(engine.seek(std::nan(""))));
}

void TestScriptedPlaybackEngine::stopEndsTheItemAndItsWaits()
{
    ScriptedPlaybackEngine engine;
    ScriptedLoad held;
    held.held = true;
    engine.setLoadScript({held});
    engine.load(film);
    engine.play();
    QVERIFY(!engine.isPaused());
    // Both tasks are pending because the load is held. The bound of 10 s is far off, so it is stop
    // that ends them.
    auto wait = engine.waitUntilLoaded(10s);
    auto seek = engine.seek(5);
    // Set up after load and play, so it counts just what the two stops emit: one change from the
    // first, none from the second.
    QSignalSpy item(&engine, &PlaybackEngine::itemChanged);
    engine.stop();
    engine.stop(); // twice is harmless
    QCOMPARE(item.size(), 1);
    QCOMPARE(QCoro::waitFor(std::move(wait)), Outcome::stopped);
    QVERIFY(!QCoro::waitFor(std::move(seek)));
    QVERIFY(!engine.hasItem());
    QVERIFY(engine.isPaused());
    engine.play(); // nothing to play
    QVERIFY(engine.isPaused());
    // mid(1) skips the load entry. Calls without effect are recorded as well, here the second stop
    // and the last play.
    QCOMPARE(engine.journal().mid(1), (QStringList{"play", "seek 5", "stop", "stop", "play"}));
}

void TestScriptedPlaybackEngine::preferredLanguageSelectsItsTrack()
{
    ScriptedPlaybackEngine engine;
    ScriptedLoad script;
    script.audioTracks = ruEn();
    script.indicatedBitrate = 985600;
    engine.setLoadScript({script});
    engine.load(film, {QStringLiteral("en")});
    QCOMPARE(QCoro::waitFor(engine.waitUntilLoaded(1s)), Outcome::loaded);
    QCOMPARE(engine.audioTracks(), ruEn());
    // The selection is an index into the list and not the track's own number: "en" has number 2
    // but stands at index 1.
    QCOMPARE(engine.selectedAudioTrack(), 1);
    QCOMPARE(engine.indicatedBitrate(), 985600.0);
    engine.selectAudioTrack(0);
    // With two tracks the valid indexes are 0 and 1; 2 and -1 are ignored and leave the earlier
    // choice of 0 in place.
    engine.selectAudioTrack(2);  // out of range
    engine.selectAudioTrack(-1);
    QCOMPARE(engine.selectedAudioTrack(), 0);
}

void TestScriptedPlaybackEngine::endKeepsTheItem()
{
    ScriptedPlaybackEngine engine;
    engine.load(film);
    QCOMPARE(QCoro::waitFor(engine.waitUntilLoaded(1s)), Outcome::loaded);
    engine.play();
    engine.reachEnd();
    QVERIFY(engine.isEndReached());
    // The end puts the position at the duration and keeps the item loaded, so a seek back to 60
    // works without a new load and clears the end flag.
    QCOMPARE(engine.currentTime(), 5400.0);
    QVERIFY(engine.isLoaded());
    QVERIFY(QCoro::waitFor(engine.seek(60)));
    QVERIFY(!engine.isEndReached());
}

void TestScriptedPlaybackEngine::waitsOutliveTheEngine()
{
    // On the heap, so that the engine can be destroyed while both tasks are still suspended.
    auto *engine = new ScriptedPlaybackEngine;
    ScriptedLoad held;
    held.held = true;
    engine->setLoadScript({held});
    engine->load(film);
    auto wait = engine->waitUntilLoaded(10s);
    auto seek = engine->seek(5);
    QPointer<PlaybackEngine> guard(engine);
    delete engine;
    // The destructor has to settle the waits. An expired bound would give failed, as in
    // heldLoadFailsAtTheBound, so stopped shows that the destruction ended this one.
    QCOMPARE(QCoro::waitFor(std::move(wait)), Outcome::stopped);
    QVERIFY(!QCoro::waitFor(std::move(seek)));
    QVERIFY(guard.isNull());
}

QTEST_GUILESS_MAIN(TestScriptedPlaybackEngine)
#include "tst_scriptedplaybackengine.moc"
