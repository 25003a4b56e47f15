// The on-demand player screen with the app's engine against the demo back end, under X with OpenGL,
// driven by the remote's keys: the long film plays, pauses, jumps, switches its audio, shows its
// bitrate and the complaint card, leaves its bookmark and resumes there; an old bookmark of an
// episode asks first, and the episodes panel lists the series.
#include "ScriptedServer.h"
#include "TestPaths.h"
#include "api/BaseApiClient.h"
#include "api/BearerTokenAdapter.h"
#include "api/BookmarksApiClient.h"
#include "api/HttpSession.h"
#include "api/TlsTrust.h"
#include "platform/media/MpvPlaybackEngine.h"
#include "viewmodels/player/VODPlayerViewModel.h"
#include "viewmodels/shell/NavigationCoordinator.h"

#include <demo/Catalogue.h>
#include <demo/DemoBackend.h>

#include <QCoroTask>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <mpv/client.h>

#include <cmath>
#include <memory>

Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

using namespace quenvia;
using namespace quenvia::test;
using namespace std::chrono_literals;

namespace {

QString mpvProperty(PlaybackEngine *engine, const char *name)
{
    char *value = mpv_get_property_string(static_cast<MpvPlaybackEngine *>(engine)->core()->handle(), name);
    const QString text = value ? QString::fromUtf8(value) : QString();
    mpv_free(value);
    return text;
}

// Waits until the engine's clock moves on by more than a second.
bool advances(PlaybackEngine *engine)
{
    const double from = engine->currentTime();
    for (int i = 0; i < 150; ++i) {
        QTest::qWait(100);
        if (engine->currentTime() > from + 1)
            return true;
    }
    return false;
}

// The player screen of one asset in its own window, with the app's engine.
struct Screen
{
    NavigationCoordinator coordinator;
    VODPlayerViewModel *viewModel = new VODPlayerViewModel;
    std::unique_ptr<QQuickView> view = std::make_unique<QQuickView>();

    explicit Screen(const QUuid &assetId)
    {
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        viewModel->setParent(view.get());
        view->setInitialProperties({{"coordinator", QVariant::fromValue(&coordinator)},
                                    {"assetId", assetId.toString(QUuid::WithoutBraces)},
                                    {"viewModel", QVariant::fromValue(viewModel)}});
        view->setSource(QUrl(QStringLiteral("qrc:/Quenvia/player/VODPlayerView.qml")));
        view->resize(1920, 1080);
        view->show();
        view->requestActivate();
        // As the route's page: the screen holds the focus.
        view->rootObject()->forceActiveFocus();
    }

    PlaybackEngine *engine() const { return viewModel->engine(); }
    QQuickItem *item(const char *name) const
    {
        return view->rootObject()->findChild<QQuickItem *>(QLatin1String(name));
    }
    void key(Qt::Key key) { QTest::keyClick(view.get(), key); }
    void keep(const QString &name) const
    {
        const QString dir = qEnvironmentVariable("QUENVIA_SHOTS_DIR");
        if (!dir.isEmpty() && QDir().mkpath(dir))
            view->grabWindow().save(dir + QLatin1Char('/') + name);
    }
    bool progressBarFocused() const { return view->rootObject()->property("progressBarFocused").toBool(); }
};

} // namespace

class TestVODPlayerScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScriptedServer> m_server;
    QString m_bearer;

    QUuid assetId(const char *key) const
    {
        return QUuid::fromString(QString::fromStdString(m_server->demo()->catalogue().assetByKey(key)->id));
    }

    // The position the back end holds for the asset, -1 without one.
    int storedPosition(const QUuid &id)
    {
        auto task = BookmarksApiClient(nullptr).getBookmark(id);
        const auto bookmarks = QCoro::waitFor(std::move(task));
        for (const auto &bookmark : bookmarks)
            if (bookmark.assetId == id)
                return int(bookmark.position);
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_server = std::make_unique<ScriptedServer>(true);
        qputenv("QUENVIA_CA_BUNDLE", caCertificatePath().toUtf8());
        QVERIFY(TlsTrust::shared()->addCaCertificatesFromFile(caCertificatePath()));
        BaseApiClient::setBaseUrl(m_server->baseUrl());
        auto *demo = m_server->demo();
        demo->setSubscribed(devserver::DemoBackend::kDemoPhone, true);
        const QString token = QString::fromStdString(demo->signIn(devserver::DemoBackend::kDemoPhone).accessToken);
        HttpSession::shared().setInterceptor(
            std::make_shared<BearerTokenAdapter>([token] { return std::optional<QString>(token); }));
    }

    void filmPlaysPausesJumpsSwitchesAudioAndResumes()
    {
        const QUuid film = assetId("f01");
        QCOMPARE(storedPosition(film), -1);
        auto screen = std::make_unique<Screen>(film);
        QVERIFY(QTest::qWaitForWindowExposed(screen->view.get()));
        PlaybackEngine *engine = screen->engine();

        // Playing: the video only.
        QTRY_VERIFY_WITH_TIMEOUT(engine->isLoaded() && engine->currentTime() > 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(screen->item("videoSurface")->property("framesRendered").toInt() > 5, 10000);
        QVERIFY(!screen->item("controlsPanel")->isVisible());
        QVERIFY(!screen->item("overlayTitle")->isVisible());
        screen->keep(u"01-playing.png"_qs);

        // Space pauses: the dimmed video with the title, the slider with its times and the buttons.
        screen->key(Qt::Key_Space);
        QTRY_VERIFY(engine->isPaused());
        QTRY_VERIFY(screen->item("controlsPanel")->isVisible());
        QTRY_VERIFY(screen->item("buttonsRow")->isVisible());
        QVERIFY(screen->item("overlayTitle")->isVisible());
        QTRY_VERIFY(screen->progressBarFocused());
        QTest::qWait(300);
        const double pausedAt = engine->currentTime();
        screen->keep(u"02-paused.png"_qs);

        // Right on the progress bar: 10 s on, still paused, the slider's label there too.
        screen->key(Qt::Key_Right);
        const double target = std::floor(pausedAt) + 10;
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(engine->currentTime() - target) < 0.5, 10000);
        QVERIFY(engine->isPaused());
        QCOMPARE(screen->viewModel->positionText(), QTime(0, 0).addSecs(int(target)).toString(u"hh:mm:ss"_qs));

        // A viewer who stays paused a while: the decoder has read the whole film by then.
        QTRY_COMPARE_WITH_TIMEOUT(mpvProperty(engine, "demuxer-cache-idle"), u"yes"_qs, 30000);

        // "Озвучка": the menu with the check mark on Russian; Down and select: English plays on.
        screen->key(Qt::Key_Down);
        screen->key(Qt::Key_Return);
        QTRY_VERIFY(screen->item("audioTracksMenu")->isVisible());
        QTest::qWait(300);
        screen->keep(u"03-audio-menu.png"_qs);
        screen->key(Qt::Key_Down);
        screen->key(Qt::Key_Return);
        QTRY_COMPARE(mpvProperty(engine, "current-tracks/audio/lang"), u"en"_qs);
        QCOMPARE(engine->selectedAudioTrack(), 1);
        QTRY_VERIFY(!engine->isPaused());
        QVERIFY2(advances(engine), qPrintable(QString::number(engine->currentTime())));
        QVERIFY2(engine->currentTime() < target + 8, qPrintable(QString::number(engine->currentTime())));
        QVERIFY(!screen->item("audioTracksMenu")->isVisible());

        // The bitrate read-out, shown over the playing video.
        screen->key(Qt::Key_Space);
        QTRY_VERIFY(screen->item("buttonsRow")->isVisible());
        screen->key(Qt::Key_Down);
        screen->key(Qt::Key_Right);
        screen->key(Qt::Key_Return);
        QVERIFY(screen->viewModel->isShowBitrate());
        screen->key(Qt::Key_Space);
        QTRY_VERIFY(!engine->isPaused());
        QTRY_VERIFY_WITH_TIMEOUT(screen->viewModel->currentBitrate() > 0, 5000);
        QVERIFY(screen->item("bitrateReadout")->isVisible());
        QVERIFY(screen->viewModel->bitrateText().startsWith(u"Битрейт :"_qs));
        screen->keep(u"06-bitrate.png"_qs);

        // The complaint card; Back closes it onto the paused controls.
        screen->key(Qt::Key_Space);
        QTRY_VERIFY(screen->item("buttonsRow")->isVisible());
        screen->key(Qt::Key_Down);
        screen->key(Qt::Key_Right);
        screen->key(Qt::Key_Right);
        screen->key(Qt::Key_Return);
        QTRY_VERIFY(screen->item("complaintDialog")->isVisible());
        QTest::qWait(300);
        screen->keep(u"04-complaint.png"_qs);
        screen->key(Qt::Key_Escape);
        QTRY_VERIFY(!screen->item("complaintDialog")->isVisible());
        QVERIFY(screen->item("controlsPanel")->isVisible());

        // Back plays, Back again leaves; the screen goes and the server holds the position.
        screen->key(Qt::Key_Escape);
        QTRY_VERIFY(!engine->isPaused());
        QSignalSpy leave(screen->viewModel, &VODPlayerViewModel::leaveRequested);
        screen->key(Qt::Key_Escape);
        QCOMPARE(leave.count(), 1);
        const double leftAt = engine->currentTime();
        screen.reset();
        QTRY_VERIFY_WITH_TIMEOUT(storedPosition(film) >= 0, 10000);
        const int stored = storedPosition(film);
        QVERIFY2(std::abs(stored - leftAt) <= 1.5, qPrintable(QString::number(stored) + " / " + QString::number(leftAt)));

        // Opened again: it plays on from there without asking.
        screen = std::make_unique<Screen>(film);
        QVERIFY(QTest::qWaitForWindowExposed(screen->view.get()));
        QTRY_VERIFY_WITH_TIMEOUT(screen->engine()->isLoaded(), 30000);
        QVERIFY(!screen->viewModel->isContinueWatchDialog());
        QTRY_VERIFY_WITH_TIMEOUT(screen->engine()->currentTime() >= stored - 0.5, 10000);
        QVERIFY(screen->engine()->currentTime() < stored + 5);
        QVERIFY(advances(screen->engine()));
    }

    void theAudioSwitchesAgainAndAgainOnceTheFilmIsReadToItsEnd()
    {
        // With the whole film read ahead, a track switch used to race the decoder's first request against
        // the demuxer's own seek and leave both waiting (frozen picture) about one time in eight.
        const QUuid film = assetId("f01");
        QVERIFY(QCoro::waitFor(BookmarksApiClient(nullptr).saveBookmark(film, 0)));
        Screen screen(film);
        QVERIFY(QTest::qWaitForWindowExposed(screen.view.get()));
        PlaybackEngine *engine = screen.engine();
        VODPlayerViewModel *player = screen.viewModel;
        QTRY_VERIFY_WITH_TIMEOUT(engine->isLoaded() && engine->currentTime() > 1, 30000);
        for (int round = 0; round < 20; ++round) {
            player->pause();
            QTRY_VERIFY(engine->isPaused());
            if (engine->currentTime() > 150) {
                QVERIFY(QCoro::waitFor(engine->seek(5)));
                QVERIFY(engine->isPaused());
            }
            QTRY_COMPARE_WITH_TIMEOUT(mpvProperty(engine, "demuxer-cache-idle"), u"yes"_qs, 30000);
            const double target = std::floor(engine->currentTime()) + 10;
            player->moveCommand(true, true);
            QTRY_VERIFY_WITH_TIMEOUT(std::abs(engine->currentTime() - target) < 0.5, 10000);
            const int track = (round + 1) % 2;
            player->selectAudioTrack(track);
            player->play();
            QTRY_COMPARE(mpvProperty(engine, "current-tracks/audio/lang"), track ? u"en"_qs : u"ru"_qs);
            QVERIFY2(advances(engine), qPrintable(u"round %1: stalled at %2"_qs.arg(round).arg(engine->currentTime())));
            QVERIFY2(engine->currentTime() < target + 8,
                     qPrintable(u"round %1: ran on to %2"_qs.arg(round).arg(engine->currentTime())));
        }
    }

    void anOldBookmarkOfAnEpisodeAsksAndTheEpisodesPanelLists()
    {
        // A bookmark at 60 s, saved four days ago.
        const QUuid episode = assetId("s01-1-2");
        auto *demo = m_server->demo();
        demo->setClock([] { return std::chrono::system_clock::now() - std::chrono::hours(96); });
        QCoro::waitFor(BookmarksApiClient(nullptr).saveBookmark(episode, 60));
        demo->setClock({});

        Screen screen(episode);
        QVERIFY(QTest::qWaitForWindowExposed(screen.view.get()));
        QTRY_VERIFY_WITH_TIMEOUT(screen.item("continueWatchDialog")->isVisible(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(screen.engine()->currentTime() - 60) < 0.5, 10000);
        QVERIFY(screen.engine()->isPaused());
        QTest::qWait(500);
        screen.keep(u"05-continue.png"_qs);

        // "Продолжить просмотр" (the focused answer): plays on from the bookmark.
        screen.key(Qt::Key_Return);
        QTRY_VERIFY(!screen.item("continueWatchDialog")->isVisible());
        QTRY_VERIFY(!screen.engine()->isPaused());
        QVERIFY(advances(screen.engine()));
        QVERIFY(screen.engine()->currentTime() < 70);

        // Paused: the titles of the episode and its buttons with "Эпизоды"; the panel lists the seasons.
        screen.key(Qt::Key_Space);
        QTRY_VERIFY(screen.item("buttonsRow")->isVisible());
        QVERIFY(screen.item("episodesButton")->isVisible());
        QVERIFY(screen.item("overlaySubTitle")->isVisible());
        screen.key(Qt::Key_Down);
        screen.key(Qt::Key_Right);
        screen.key(Qt::Key_Return);
        QTRY_VERIFY(screen.item("episodesPanel")->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(screen.viewModel->hasSeasons(), 10000);
        QTest::qWait(1500);
        screen.keep(u"07-episodes.png"_qs);
        screen.key(Qt::Key_Escape);
        QTRY_VERIFY(!screen.item("episodesPanel")->isVisible());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestVODPlayerScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_vodplayerscreen.moc"
