#include "shell/StartupProbe.h"

#include <QDir>
#include <QImage>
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

} // namespace

StartupProbe::StartupProbe(QQuickWindow *window, bool printMarkers, const QString &grabFolder)
    : m_window(window)
    , m_printMarkers(printMarkers)
    , m_grabFolder(grabFolder)
{
    connect(window, &QQuickWindow::frameSwapped, this, &StartupProbe::onFrameSwapped, Qt::QueuedConnection);
    if (m_printMarkers || !m_grabFolder.isEmpty())
        connect(window, SIGNAL(rootScreenChanged()), this, SLOT(onRootScreenChanged()));
}

void StartupProbe::onFrameSwapped()
{
    if (!m_firstFrame) {
        m_firstFrame = true;
        if (m_printMarkers)
            printMarker(QStringLiteral("first-frame"));
        Q_EMIT firstFrameShown();
        if (!m_printMarkers && m_grabFolder.isEmpty())
            disconnect(m_window, &QQuickWindow::frameSwapped, this, &StartupProbe::onFrameSwapped);
        return;
    }
    if (m_pendingScreen.isEmpty())
        return;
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
    if (screen.isEmpty() || m_seenScreens.contains(screen))
        return;
    m_seenScreens.append(screen);
    m_pendingScreen = screen;
    m_window->update();
}

void StartupProbe::grabScreen(const QString &name)
{
    if (!m_window)
        return;
    QDir().mkpath(m_grabFolder);
    const QString path = QDir(m_grabFolder).filePath(name + QStringLiteral(".png"));
    if (!m_window->grabWindow().save(path))
        std::fprintf(stderr, "Could not save %s\n", qPrintable(path));
}

} // namespace quenvia
