/*
 * Follows a window's frames on two paths. Queued swaps reach the GUI thread, which reports the
 * first frame, then each new root screen, and schedules its picture. With markers on, direct
 * handlers run where the frame is rendered: each sync gets a number, the sync handler notes the
 * number at which the home tab reaches a stage, and the swap handler prints the marker when that
 * frame is swapped. The atomics carry this state between the threads.
 */
#include "shell/StartupProbe.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace quenvia {

namespace {

void printMarker(const QString &text)
{
    std::fprintf(stderr, "quenvia-marker %s\n", qPrintable(text));
    std::fflush(stderr);
}

// How long a screen is left to settle (images, fonts, animations) before it is saved.
constexpr int grabSettleMs = 1500;

// Counts the pictures (ImageView: url, loaded, failed) on screen: those shown, those that failed
// (drawn as their placeholder) and those still on their way.
void countPictures(QQuickItem *item, const QRectF &screen, int &shown, int &failed, int &pending)
{
    if (!item->isVisible())
        return;
    // Pictures are recognised by their three properties, not by type. One without a url has
    // nothing to load, so it must not count as pending and hold up the result.
    const QMetaObject *meta = item->metaObject();
    if (meta->indexOfProperty("loaded") >= 0 && meta->indexOfProperty("failed") >= 0 &&
        meta->indexOfProperty("url") >= 0 && !item->property("url").toString().isEmpty() &&
        item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).intersects(screen)) {
        if (item->property("loaded").toBool())
            ++shown;
        else if (item->property("failed").toBool())
            ++failed;
        else
            ++pending;
    }
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        countPictures(child, screen, shown, failed, pending);
}

} // namespace

QQuickItem *StartupProbe::findItem(QQuickItem *item, const QString &objectName)
{
    if (!item || item->objectName() == objectName)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

StartupProbe::StartupProbe(QQuickWindow *window, bool printMarkers, const QString &grabFolder)
    : m_window(window)
    , m_printMarkers(printMarkers)
    , m_grabFolder(grabFolder)
{
    connect(window, &QQuickWindow::frameSwapped, this, &StartupProbe::onFrameSwapped, Qt::QueuedConnection);
    // Connected by name because QQuickWindow itself has no such signal; the window passed in has
    // to declare it. The slot must stay under Q_SLOTS to be found.
    if (m_printMarkers || !m_grabFolder.isEmpty())
        connect(window, SIGNAL(rootScreenChanged()), this, SLOT(onRootScreenChanged()));
    if (m_printMarkers) {
        // Both are direct so that a sync and its swap are handled in order; a queued swap handler
        // could run after m_syncs had already moved on.
        connect(window, &QQuickWindow::beforeSynchronizing, this, &StartupProbe::onBeforeSynchronizing,
                Qt::DirectConnection);
        connect(window, &QQuickWindow::frameSwapped, this, &StartupProbe::onFrameSwappedDirect,
                Qt::DirectConnection);
    }
}

void StartupProbe::onBeforeSynchronizing()
{
    // Counted before any early return, so the numbering has no gaps, and from 1, so that 0 can
    // mean "not seen".
    const quint64 frame = ++m_syncs;
    if (!m_watchHome || m_homePaintedFrame)
        return;
    QQuickItem *home = findItem(m_window->contentItem(), QStringLiteral("homeView"));
    QQuickItem *rows = home && home->isVisible() ? findItem(home, QStringLiteral("rowList")) : nullptr;
    if (!rows || rows->property("count").toInt() <= 0)
        return;
    if (!m_homeRowsFrame)
        m_homeRowsFrame = frame;
    int shown = 0;
    int failed = 0;
    int pending = 0;
    // With six pictures on screen, 4 loaded and 2 pending waits for a later sync; 5 loaded and 1
    // failed is painted; 6 failed is only settled, and watching goes on in case one still loads.
    countPictures(home, QRectF(QPointF(0, 0), m_window->size()), shown, failed, pending);
    // Only a frame that shows pictures counts; a home whose pictures all failed is never "painted".
    if (shown > 0 && pending == 0) {
        // The counts go in before the frame number, because a matching number is what makes the
        // swap handler print them.
        m_homeShown = shown;
        m_homeFailed = failed;
        m_homePaintedFrame = frame;
    } else if (shown == 0 && failed > 0 && pending == 0 && !m_homeSettledFrame) {
        m_homeFailed = failed;
        m_homeSettledFrame = frame;
    }
}

void StartupProbe::onFrameSwappedDirect()
{
    // The frame just swapped is the one synced last.
    const quint64 frame = m_syncs;
    // Separate checks, not a chain: if the rows and their pictures arrive in the same sync, that
    // one swap prints home-rows and then home-painted.
    if (frame == m_homeRowsFrame)
        printMarker(QStringLiteral("home-rows"));
    if (frame == m_homeSettledFrame)
        printMarker(QStringLiteral("home-no-pictures %1 failed").arg(m_homeFailed.load()));
    if (frame == m_homePaintedFrame) {
        printMarker(QStringLiteral("home-pictures %1 shown %2 failed").arg(m_homeShown.load()).arg(m_homeFailed.load()));
        printMarker(QStringLiteral("home-painted"));
        // Ends the walk through the item tree at every sync.
        m_watchHome = false;
    }
}

void StartupProbe::onFrameSwapped()
{
    if (!m_firstFrame) {
        m_firstFrame = true;
        if (m_printMarkers)
            printMarker(QStringLiteral("first-frame"));
        Q_EMIT firstFrameShown();
        // Without markers or a grab folder, no later swap has anything to report.
        if (!m_printMarkers && m_grabFolder.isEmpty())
            disconnect(m_window, &QQuickWindow::frameSwapped, this, &StartupProbe::onFrameSwapped);
        return;
    }
    if (m_pendingScreen.isEmpty())
        return;
    // Taken and cleared first, so one change is reported at one swap; the copy lives on in the
    // timer's lambda.
    const QString screen = m_pendingScreen;
    m_pendingScreen.clear();
    if (m_printMarkers)
        printMarker(QStringLiteral("screen ") + screen);
    if (!m_grabFolder.isEmpty())
        QTimer::singleShot(grabSettleMs, this, [this, screen] { grabScreen(screen); });
}

void StartupProbe::onRootScreenChanged()
{
    const QString screen = m_window ? m_window->property("rootScreen").toString() : QString();
    // A screen is handled only the first time it appears; going back to it gives no second marker
    // or picture.
    if (screen.isEmpty() || m_seenScreens.contains(screen))
        return;
    m_seenScreens.append(screen);
    m_pendingScreen = screen;
    if (m_printMarkers && screen == QLatin1String("content"))
        m_watchHome = true;
    // The name is reported at a swap, so a frame is asked for even if nothing else changes.
    m_window->update();
}

void StartupProbe::grabScreen(const QString &name)
{
    // The window may have gone while the screen was settling.
    if (!m_window)
        return;
    QDir().mkpath(m_grabFolder);
    const QString path = QDir(m_grabFolder).filePath(name + QStringLiteral(".png"));
    if (!m_window->grabWindow().save(path))
        std::fprintf(stderr, "Could not save %s\n", qPrintable(path));
}

} // namespace quenvia
