#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

class QQuickWindow;

namespace quenvia {

// Watches the root window's first frames: tells when the first frame is on
// screen, and on request prints measurement markers and saves each root
// screen (the picker, the content root) as a picture. The root window
// publishes its screen in the "rootScreen" property.
class StartupProbe : public QObject
{
    Q_OBJECT
public:
    StartupProbe(QQuickWindow *window, bool printMarkers, const QString &grabFolder);

Q_SIGNALS:
    void firstFrameShown();

private Q_SLOTS:
    void onRootScreenChanged();

private:
    void onFrameSwapped();
    void grabScreen(const QString &name);

    QPointer<QQuickWindow> m_window;
    bool m_printMarkers;
    QString m_grabFolder;
    bool m_firstFrame = false;
    QString m_pendingScreen;
    QStringList m_seenScreens;
};

} // namespace quenvia
