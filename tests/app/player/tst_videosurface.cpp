// The video item over the real engine under X with OpenGL: the test pattern plays upright, kept to its
// aspect with black bars, and the picture moves.
#include "ScriptedServer.h"
#include "TestPaths.h"
#include "platform/media/MpvPlaybackEngine.h"
#include "player/VideoSurface.h"

#include <QCoroTask>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQmlEngine>
#include <QQuickView>
#include <QSslCertificate>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <clocale>
#include <cmath>

Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

using namespace quenvia;
using namespace quenvia::test;
using namespace std::chrono_literals;

namespace {

// Mean absolute difference of two pictures in grey, both brought to 64 × 36.
double difference(const QImage &a, const QImage &b)
{
    // The grey format has one byte per pixel, which is what lets the loop below index a scan line
    // by column.
    const QImage x = a.scaled(64, 36, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_Grayscale8);
    const QImage y = b.scaled(64, 36, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int row = 0; row < 36; ++row)
        for (int col = 0; col < 64; ++col)
            sum += std::abs(int(x.constScanLine(row)[col]) - int(y.constScanLine(row)[col]));
    // The result runs from 0 to 255. For scale, 231 of the 2304 cells changing by 10 grey levels
    // give about 1.0, the limit used for a moving picture.
    return sum / (64 * 36);
}

// Samples every fourth pixel in both directions and accepts grey levels up to 20, so thin bright
// details can slip through. A negated call needs just one brighter sample. The area has to lie
// within the image.
bool isBlack(const QImage &image, const QRect &area)
{
    for (int row = area.top(); row <= area.bottom(); row += 4)
        for (int col = area.left(); col <= area.right(); col += 4)
            if (qGray(image.pixel(col, row)) > 20)
                return false;
    return true;
}

// Reads the red channel alone, so white scores as high as pure red. An empty area gives 0 instead
// of dividing by zero.
double meanRed(const QImage &image, const QRect &area)
{
    double sum = 0;
    int n = 0;
    for (int row = area.top(); row <= area.bottom(); ++row)
        for (int col = area.left(); col <= area.right(); ++col, ++n)
            sum += qRed(image.pixel(col, row));
    return n ? sum / n : 0;
}

// Does nothing unless the variable names a directory that exists or can be made; a failed save
// does not affect the test.
void keep(const QImage &image, const QString &name)
{
    const QString dir = qEnvironmentVariable("QUENVIA_SHOTS_DIR");
    if (!dir.isEmpty() && QDir().mkpath(dir))
        image.save(dir + QLatin1Char('/') + name);
}

// The engine with no sound, trusting the test server.
MpvEngineSettings trustingSettings()
{
    // The same certificate goes in twice, once as a file path and once into the TLS settings,
    // where it is added to the authorities already there.
    MpvEngineSettings settings;
    settings.audioOutput = QStringLiteral("null");
    settings.caBundlePath = caCertificatePath();
    settings.tls.addCaCertificates(QSslCertificate::fromPath(caCertificatePath()));
    return settings;
}

} // namespace

// Each test makes its own server, engine and view. Where the engine is a local it is declared
// before the view, so the view is destroyed first; engineGoesBeforeTheItem turns that order round
// on purpose.
class TestVideoSurface : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filmPlaysUprightLetterboxed();
    void engineGoesBeforeTheItem();
    void smallerThanTheWindow();
};

void TestVideoSurface::filmPlaysUprightLetterboxed()
{
    ScriptedServer server;
    MpvPlaybackEngine engine(trustingSettings());

    // Taller than 16:9, so the picture gets bars above and below.
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setSource(QUrl(QStringLiteral("qrc:/Quenvia/player/TVPlayerCoreView.qml")));
    QCOMPARE(view.status(), QQuickView::Ready);
    // QVariant records the pointer type it is given, so the cast makes it hold the base class type
    // instead of the concrete engine's.
    view.rootObject()->setProperty("engine", QVariant::fromValue(static_cast<PlaybackEngine *>(&engine)));
    view.resize(960, 720);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Before any picture the surface itself paints black, and nothing under it is drawn in each frame.
    QTest::qWait(200);
    QVERIFY(isBlack(view.grabWindow(), QRect(0, 0, 960, 720)));
    QVERIFY(view.rootObject()->property("opaque").toBool());
    const auto *surface = view.rootObject()->findChild<VideoSurface *>();
    QVERIFY(surface);
    // Among siblings of equal z the earlier ones are painted first, so the walk covers what lies
    // under the surface and stops there. Only direct children are looked at.
    for (const QQuickItem *item : view.rootObject()->childItems()) {
        if (item == surface)
            break;
        QVERIFY2(!item->isVisible() || !item->flags().testFlag(QQuickItem::ItemHasContents),
                 "an item under the video surface is drawn");
    }

    engine.load(QUrl(server.baseUrl() + QStringLiteral("media/film/master.m3u8")));
    engine.play();
    // waitFor runs an event loop until the task ends, so the window stays responsive during the
    // load.
    QCOMPARE(QCoro::waitFor(engine.waitUntilLoaded(20s)), PlaybackEngine::LoadOutcome::loaded);
    QTRY_VERIFY_WITH_TIMEOUT(engine.currentTime() > 1.0, 15000);
    // Checked apart from the clock, since the engine's time can advance without the item having
    // drawn anything.
    QTRY_VERIFY_WITH_TIMEOUT(view.rootObject()->property("framesRendered").toInt() > 10, 15000);

    const QImage first = view.grabWindow();
    QTest::qWait(1000);
    const QImage second = view.grabWindow();
    keep(first, QStringLiteral("video-playing-1.png"));
    keep(second, QStringLiteral("video-playing-2.png"));
    QVERIFY2(difference(first, second) > 1.0, "the picture did not move");

    // 960 wide at 16:9 is 540 high: bars of 90 above and below.
    const QRect picture(0, 90, 960, 540);
    // Only 80 of each bar's 90 rows are tested, which leaves ten rows at the picture's edge for
    // blending. The lower bar starts at 630, so its check begins at 640.
    QVERIFY(isBlack(second, QRect(0, 0, 960, 80)));
    QVERIFY(isBlack(second, QRect(0, 640, 960, 80)));
    QVERIFY(!isBlack(second, picture.adjusted(0, 20, 0, -20)));

    // Upright: the test pattern's clock sits in its dark box at the top left, over the red bar that
    // reaches the bottom left corner.
    engine.pause();
    // Paused first so that playback does not run on from the five-second frame. The wait
    // afterwards gives the item time to paint that frame, as a finished seek does not show that it
    // is on screen.
    QVERIFY(QCoro::waitFor(engine.seek(5)));
    QTest::qWait(500);
    // After this crop, coordinates count from the picture's corner: the lower box covers rows 498
    // to 533 of 540.
    const QImage still = view.grabWindow().copy(picture);
    keep(still, QStringLiteral("video-still-5s.png"));
    const QRect clockBox(6, 6, 130, 36);
    const QRect bottomLeft(6, still.height() - 42, 130, 36);
    QVERIFY2(meanRed(still, clockBox) < 150, qPrintable(QString::number(meanRed(still, clockBox))));
    QVERIFY2(meanRed(still, bottomLeft) > 200, qPrintable(QString::number(meanRed(still, bottomLeft))));
}

void TestVideoSurface::engineGoesBeforeTheItem()
{
    ScriptedServer server;
    MpvEngineSettings settings;
    settings.audioOutput = QStringLiteral("null");
    settings.caBundlePath = caCertificatePath();
    // On the heap, so that the test can destroy it while the view is still showing its picture.
    auto *engine = new MpvPlaybackEngine(settings);
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setSource(QUrl(QStringLiteral("qrc:/Quenvia/player/TVPlayerCoreView.qml")));
    view.rootObject()->setProperty("engine", QVariant::fromValue(static_cast<PlaybackEngine *>(engine)));
    view.resize(640, 360);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    engine->load(QUrl(server.baseUrl() + QStringLiteral("media/film/master.m3u8")));
    engine->play();
    QCOMPARE(QCoro::waitFor(engine->waitUntilLoaded(20s)), PlaybackEngine::LoadOutcome::loaded);
    // Some frames must have been drawn before the engine goes, otherwise the renderer might have
    // nothing to let go of and the test would prove little.
    QTRY_VERIFY_WITH_TIMEOUT(view.rootObject()->property("framesRendered").toInt() > 3, 15000);
    // The view model (and its engine) goes first; the renderer still holds the core.
    delete engine;
    // Leaves time for redraws without an engine; the window is then expected to be black, not
    // frozen on the last frame.
    QTest::qWait(300);
    const QImage after = view.grabWindow();
    QVERIFY(!after.isNull());
    QVERIFY(isBlack(after, QRect(0, 0, 640, 360)));
}

// A video item that does not fill its window draws only its own rectangle, the picture inside it.
void TestVideoSurface::smallerThanTheWindow()
{
    ScriptedServer server;
    MpvPlaybackEngine engine(trustingSettings());
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    // White sets the window apart from the black that the surface paints, so drawing outside the
    // item's rectangle shows up.
    view.setColor(Qt::white);
    view.resize(960, 720);
    QQmlComponent component(view.engine());
    component.setData(R"(
import QtQuick
import Quenvia
VideoSurface { x: 240; y: 200; width: 480; height: 270 }
)",
                      QUrl(QStringLiteral("qrc:/test/Small.qml")));
    auto *video = qobject_cast<QQuickItem *>(component.create());
    QVERIFY2(video, qPrintable(component.errorString()));
    // This sets the visual parent only; it puts the item in the scene without handing over
    // ownership.
    video->setParentItem(view.contentItem());
    video->setProperty("engine", QVariant::fromValue(static_cast<PlaybackEngine *>(&engine)));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    engine.load(QUrl(server.baseUrl() + QStringLiteral("media/film/master.m3u8")));
    engine.play();
    QCOMPARE(QCoro::waitFor(engine.waitUntilLoaded(20s)), PlaybackEngine::LoadOutcome::loaded);
    QTRY_VERIFY_WITH_TIMEOUT(video->property("framesRendered").toInt() > 10, 15000);
    // The item covers columns 240 to 719, so the probes at 230 and 730 sit just beyond its left
    // and right edges.
    const QImage shot = view.grabWindow();
    keep(shot, QStringLiteral("video-small.png"));
    // Around it the window's own colour; inside it the picture, upright (the red bar at its lower left).
    for (const QPoint &outside : {QPoint(100, 100), QPoint(900, 650), QPoint(230, 330), QPoint(730, 330)})
        QVERIFY2(qGray(shot.pixel(outside)) > 240, qPrintable(QStringLiteral("%1,%2").arg(outside.x()).arg(outside.y())));
    // 480 by 270 is exactly 16:9, so the picture fills the item and there are no bars to allow
    // for.
    const QImage picture = shot.copy(240, 200, 480, 270);
    QVERIFY(!isBlack(picture, QRect(20, 20, 440, 230)));
    engine.pause();
    QVERIFY(QCoro::waitFor(engine.seek(5)));
    QTest::qWait(500);
    const QImage still = view.grabWindow().copy(240, 200, 480, 270);
    // The same corner as in the full-size test at half scale: 130 by 36 becomes 65 by 18, and the
    // offset of 42 from the bottom becomes 21.
    QVERIFY2(meanRed(still, QRect(3, still.height() - 21, 65, 18)) > 200,
             qPrintable(QString::number(meanRed(still, QRect(3, still.height() - 21, 65, 18)))));
    // Nothing else owns the item, so it is deleted here, while the engine and the view it uses
    // still exist.
    delete video;
}

int main(int argc, char **argv)
{
    // The graphics API has to be chosen before the first Quick window is created.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    // Comes after the application object because constructing that takes the locale from the
    // environment on Unix, and libmpv requires the "C" numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    TestVideoSurface test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_videosurface.moc"
