// The on-demand player on the libmpv engine (headless) against the demo back end over loopback HTTPS:
// the long demo film plays, pauses, jumps, switches its audio, leaves a bookmark and resumes there.
#include "ServiceTestSupport.h"
#include "api/BearerTokenAdapter.h"
#include "api/BookmarksApiClient.h"
#include "api/HttpSession.h"
#include "platform/media/MpvPlaybackEngine.h"
#include "viewmodels/player/VODPlayerViewModel.h"

#include <demo/Catalogue.h>
#include <demo/DemoBackend.h>

#include <QCoroTimer>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTest>

#include <mpv/client.h>

#include <cmath>
#include <memory>

using namespace quenvia;
using namespace quenvia::test;
using namespace std::chrono_literals;

namespace {

QString g_bearer;

void spin(std::chrono::milliseconds time)
{
    QCoro::waitFor(QCoro::sleepFor(time));
}

QString mpvProperty(PlaybackEngine *engine, const char *name)
{
    char *value = mpv_get_property_string(static_cast<MpvPlaybackEngine *>(engine)->core()->handle(), name);
    const QString text = value ? QString::fromUtf8(value) : QString();
    mpv_free(value);
    return text;
}

QCoro::Task<bool> ready(bool value)
{
    co_return value;
}

} // namespace

class VODPlayerDemoTest : public QObject
{
    Q_OBJECT
    ScriptedServer m_server{true};
    QUuid m_film;

    std::unique_ptr<VODPlayerViewModel> makePlayer()
    {
        MpvEngineSettings settings = MpvEngineSettings::headless();
        settings.caBundlePath = caCertificatePath();
        settings.tls.addCaCertificates(QSslCertificate::fromPath(caCertificatePath()));
        VODPlayerCalls services = VODPlayerCalls::from(AppServices::current());
        services.refreshToken = [] { return ready(true); };
        services.hasSubscription = [] { return true; };
        return std::make_unique<VODPlayerViewModel>(new MpvPlaybackEngine(settings), std::move(services));
    }

    // The bookmark the back end holds for the film, -1 without one.
    int storedPosition()
    {
        const auto bookmarks = outcomeOf(BookmarksApiClient(nullptr).getBookmark(m_film));
        if (!bookmarks.value)
            return -2;
        for (const auto &bookmark : *bookmarks.value)
            if (bookmark.assetId == m_film)
                return int(bookmark.position);
        return -1;
    }

    // Waits until the engine's clock moves on by more than a second while playing.
    static bool advances(PlaybackEngine *engine)
    {
        const double from = engine->currentTime();
        for (int i = 0; i < 100; ++i) {
            spin(100ms);
            if (engine->currentTime() > from + 1)
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        useServer(m_server);
        HttpSession::shared().setInterceptor(
            std::make_shared<BearerTokenAdapter>([] { return std::optional<QString>(g_bearer); }));
        auto *demo = m_server.demo();
        demo->setSubscribed(devserver::DemoBackend::kDemoPhone, true);
        g_bearer = QString::fromStdString(demo->signIn(devserver::DemoBackend::kDemoPhone).accessToken);
        m_film = QUuid::fromString(QString::fromStdString(demo->catalogue().assetByKey("f01")->id));
        QVERIFY(!m_film.isNull());
    }

    void playPauseJumpAudioLeaveAndResume()
    {
        QCOMPARE(storedPosition(), -1);
        auto player = makePlayer();
        PlaybackEngine *engine = player->engine();
        QCoro::waitFor(player->startPlayback(m_film));
        QVERIFY2(engine->isLoaded(), qPrintable(player->errorMessage() + engine->itemError()));
        QCOMPARE(player->errorMessage(), QString());
        QVERIFY(!player->isContinueWatchDialog());
        QCOMPARE(player->audioTracks(), (QStringList{u"Русская"_qs, u"Английская"_qs}));
        QCOMPARE(player->selectedTrack(), 0);
        QVERIFY(std::abs(engine->duration() - 180) < 1);
        QVERIFY(advances(engine));

        player->pause();
        QVERIFY(engine->isPaused());
        QTRY_VERIFY(std::isfinite(engine->currentTime()));
        const double pausedAt = engine->currentTime();
        spin(500ms);
        QVERIFY(std::abs(engine->currentTime() - pausedAt) < 0.1);

        // Right on the progress bar while paused: 10 s on, still paused, the slider there too.
        player->moveCommand(true, true);
        const double target = std::floor(pausedAt) + 10;
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(engine->currentTime() - target) < 0.5, 10000);
        QVERIFY(engine->isPaused());
        QVERIFY(std::abs(player->currentProgress() * player->duration() - target) < 0.5);

        // A viewer who stays in the menu a while: the decoder has read the whole film ahead by then.
        QTRY_COMPARE_WITH_TIMEOUT(mpvProperty(engine, "demuxer-cache-idle"), u"yes"_qs, 30000);
        player->selectAudioTrack(1);
        player->play();
        QTRY_COMPARE(engine->selectedAudioTrack(), 1);
        QTRY_COMPARE(mpvProperty(engine, "current-tracks/audio/lang"), u"en"_qs);
        QCOMPARE(player->selectedTrack(), 1);
        // The new track plays on from the jump.
        QVERIFY(advances(engine));
        QVERIFY(!engine->isPaused());
        QVERIFY2(engine->currentTime() >= target && engine->currentTime() < target + 5,
                 qPrintable(QString::number(engine->currentTime())));

        // And back to the Russian track, read to the end before: it plays on from here too.
        player->pause();
        QTRY_COMPARE_WITH_TIMEOUT(mpvProperty(engine, "demuxer-cache-idle"), u"yes"_qs, 30000);
        const double switchedAt = engine->currentTime();
        player->selectAudioTrack(0);
        player->play();
        QTRY_COMPARE(mpvProperty(engine, "current-tracks/audio/lang"), u"ru"_qs);
        QVERIFY(advances(engine));
        QVERIFY2(engine->currentTime() < switchedAt + 5, qPrintable(QString::number(engine->currentTime())));

        const double leftAt = engine->currentTime();
        player->stop();
        QTRY_VERIFY_WITH_TIMEOUT(storedPosition() >= 0, 10000);
        const int stored = storedPosition();
        QVERIFY2(std::abs(stored - leftAt) <= 1, qPrintable(QString::number(stored) + " / " + QString::number(leftAt)));
        player.reset();

        // Opened again: plays on from the bookmark, without the question (it is minutes old).
        auto again = makePlayer();
        QCoro::waitFor(again->startPlayback(m_film));
        QVERIFY(again->engine()->isLoaded());
        QVERIFY(!again->isContinueWatchDialog());
        QTRY_VERIFY_WITH_TIMEOUT(again->engine()->currentTime() >= stored - 0.5, 10000);
        QVERIFY(again->engine()->currentTime() < stored + 5);
        QVERIFY(advances(again->engine()));
    }

    void theEndClosesThePlayerAndItsPositionIsKept()
    {
        auto player = makePlayer();
        PlaybackEngine *engine = player->engine();
        QCoro::waitFor(player->startPlayback(m_film));
        QVERIFY(engine->isLoaded());
        QVERIFY(QCoro::waitFor(engine->seek(175)));
        player->play();
        // The screen's one-second tick, until the end rule asks to leave; the screen then goes.
        QSignalSpy leave(player.get(), &VODPlayerViewModel::leaveRequested);
        for (int i = 0; i < 15 && leave.isEmpty(); ++i) {
            spin(1s);
            player->screenTick();
        }
        QCOMPARE(leave.count(), 1);
        const double leftAt = engine->currentTime();
        QVERIFY2(leftAt >= 178, qPrintable(QString::number(leftAt)));
        player.reset();
        QTRY_VERIFY_WITH_TIMEOUT(storedPosition() >= 178, 10000);
        QVERIFY(std::abs(storedPosition() - leftAt) <= 1);
    }
};

QTEST_GUILESS_MAIN(VODPlayerDemoTest)
#include "tst_vodplayerdemo.moc"
