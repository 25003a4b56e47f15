#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>

class QQuickItem;
class QQuickWindow;

namespace quenvia {

// Watches the root window's first frames: tells when the first frame is on
// screen, and on request prints measurement markers and saves each root
// screen (the picker, the content root) as a picture. The root window
// publishes its screen in the "rootScreen" property. Once the content root is
// shown, the markers also tell the first frame with the home tab's rows and the
// first frame in which every picture on screen has arrived and at least one
// is shown (failed ones are told, never counted as shown).
class StartupProbe : public QObject
{
    Q_OBJECT
public:
    StartupProbe(QQuickWindow *window, bool printMarkers, const QString &grabFolder);

    // The first item of the tree under `item` (itself included) with that object name.
    static QQuickItem *findItem(QQuickItem *item, const QString &objectName);

Q_SIGNALS:
    void firstFrameShown();

private Q_SLOTS:
    void onRootScreenChanged();

private:
    void onFrameSwapped();
    void grabScreen(const QString &name);
    // On the render thread, with the GUI thread held for the sync.
    void onBeforeSynchronizing();
    void onFrameSwappedDirect();

    QPointer<QQuickWindow> m_window;
    bool m_printMarkers;
    QString m_grabFolder;
    bool m_firstFrame = false;
    QString m_pendingScreen;
    QStringList m_seenScreens;
    // The home tab's frames, counted by sync; 0 until seen.
    std::atomic<bool> m_watchHome{false};
    std::atomic<quint64> m_syncs{0};
    std::atomic<quint64> m_homeRowsFrame{0};
    std::atomic<quint64> m_homePaintedFrame{0};
    // A frame where every picture on screen failed.
    std::atomic<quint64> m_homeSettledFrame{0};
    std::atomic<int> m_homeShown{0};
    std::atomic<int> m_homeFailed{0};
};

} // namespace quenvia
