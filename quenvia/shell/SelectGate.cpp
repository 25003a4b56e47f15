/*
 * Drops select presses by filtering the window's events between hold() and release(). hold() arms
 * the gate and asks for a frame; a synchronisation during the hold sets m_synchronised, and the
 * next swap releases. The fallback timer and a change of window end a hold through the same
 * release().
 */
#include "shell/SelectGate.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace quenvia {

namespace {
constexpr int kFallbackMs = 2000;
} // namespace

SelectGate::SelectGate(QObject *parent) : QObject(parent)
{
    m_fallback.setSingleShot(true);
    m_fallback.setInterval(kFallbackMs);
    connect(&m_fallback, &QTimer::timeout, this, &SelectGate::release);
}

SelectGate::~SelectGate()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void SelectGate::setWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = window;
    if (m_window) {
        m_window->installEventFilter(this);
        // Both come from the render thread where there is one: queued, they arrive in order.
        connect(m_window, &QQuickWindow::beforeSynchronizing, this, [this] {
            if (m_holding)
                m_synchronised = true;
        });
        connect(m_window, &QQuickWindow::frameSwapped, this, [this] {
            if (m_holding && m_synchronised)
                release();
        });
    }
    // A hold waits for frames of the old window, which are no longer listened to, so it ends here.
    release();
    Q_EMIT windowChanged();
}

void SelectGate::hold(QQuickItem *screen)
{
    if (!m_window || !screen)
        return;
    m_screen = screen;
    // A second hold during the first starts the wait afresh: a new sync is needed and the two
    // seconds count from now, without another holdingChanged.
    m_synchronised = false;
    m_fallback.start();
    if (!m_holding) {
        m_holding = true;
        Q_EMIT holdingChanged();
    }
    m_window->update();
}

void SelectGate::release()
{
    m_fallback.stop();
    m_synchronised = false;
    m_screen = nullptr;
    if (m_holding) {
        m_holding = false;
        Q_EMIT holdingChanged();
    }
}

bool SelectGate::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_holding || watched != m_window || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Select)
        return false;
    // Focus in an alert outside the held screen never meets m_screen on the way up, so its press
    // passes; so does one with no focus item.
    for (QQuickItem *item = m_window->activeFocusItem(); item; item = item->parentItem()) {
        if (item == m_screen)
            return true;
    }
    return false;
}

} // namespace quenvia
