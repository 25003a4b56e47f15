#pragma once
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace quenvia {

// Keeps the select key from a screen that is not on show yet: after hold(screen), Return
// presses meant for an item of that screen are dropped until the first frame drawn after
// the hold has reached the display. So a quick second press on a button that opens a screen
// is not taken by what has the focus on the new screen, which the viewer has not seen; an
// alert over it still takes its select. A window that draws nothing for two seconds lets
// presses through again.
class SelectGate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool holding READ holding NOTIFY holdingChanged)

public:
    explicit SelectGate(QObject *parent = nullptr);
    ~SelectGate() override;

    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);
    bool holding() const { return m_holding; }

    Q_INVOKABLE void hold(QQuickItem *screen);

Q_SIGNALS:
    void windowChanged();
    void holdingChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void release();

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_screen;
    QTimer m_fallback;
    bool m_holding = false;
    // A frame has been synchronised with the scene since the hold: its swap shows the new screen.
    bool m_synchronised = false;
};

} // namespace quenvia
