/*
 * Draws a blinking text caret in one of two ways, with m_native recording which is in use.
 * follow() makes the choice: it places and shows a small child window when the caret is running,
 * visible and opaque, and otherwise leaves the drawing to updatePaintNode(). Property, geometry
 * and visibility changes lead to follow(), as does each frame on a platform with child windows.
 * The timer only flips m_lit and recolours whichever of the two is in use.
 */
#include "components/BlinkingCaret.h"

#include <QGuiApplication>
#include <QPainter>
#include <QQuickWindow>
#include <QRasterWindow>
#include <QSGSimpleRectNode>

namespace quenvia {

// The native caret: a child window that only fills itself with one colour.
class CaretWindow : public QRasterWindow
{
public:
    explicit CaretWindow(QWindow *parent)
        : QRasterWindow(parent)
    {
        // Qt::Widget keeps this an embedded child rather than a top-level window. The other flags
        // let pointer input through to the scene and leave the keyboard focus where it is.
        setFlags(Qt::Widget | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    }

    void setFill(const QColor &fill)
    {
        // follow() calls this on every frame, so an unchanged colour must not cause a repaint.
        if (fill == m_fill)
            return;
        m_fill = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(0, 0), size()), m_fill);
    }

private:
    QColor m_fill;
};

BlinkingCaret::BlinkingCaret(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    m_blink.setInterval(530);
    connect(&m_blink, &QTimer::timeout, this, &BlinkingCaret::toggle);
}

BlinkingCaret::~BlinkingCaret()
{
    // The window's parent is the scene's window, not this item, so it would otherwise outlive the
    // caret.
    delete m_caretWindow;
}

bool BlinkingCaret::platformHasChildWindows()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void BlinkingCaret::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
    follow();
}

void BlinkingCaret::setBackgroundColor(const QColor &color)
{
    if (color == m_background)
        return;
    m_background = color;
    Q_EMIT backgroundColorChanged();
    follow();
}

void BlinkingCaret::setRunning(bool running)
{
    if (running == m_running)
        return;
    // isLit() depends on both flags, so its old value is taken before either changes. Stopping in
    // the dark half goes from false to false and emits no litChanged; starting goes from false to
    // true and does.
    const bool wasLit = isLit();
    m_running = running;
    // A restarted caret begins with its lit half, whatever phase it stopped in.
    m_lit = true;
    if (running)
        m_blink.start();
    else
        m_blink.stop();
    Q_EMIT runningChanged();
    if (wasLit != isLit())
        Q_EMIT litChanged();
    update();
    follow();
}

void BlinkingCaret::setInterval(int ms)
{
    if (ms == m_blink.interval())
        return;
    m_blink.setInterval(ms);
    Q_EMIT intervalChanged();
}

void BlinkingCaret::toggle()
{
    m_lit = !m_lit;
    Q_EMIT litChanged();
    // The dark half is painted in the background colour instead of hiding the window, so a blink
    // leaves the scene below untouched.
    if (m_native && m_caretWindow)
        m_caretWindow->setFill(m_lit ? m_color : m_background);
    else
        update();
}

void BlinkingCaret::attach(QQuickWindow *window)
{
    if (window == m_window)
        return;
    disconnect(m_frames);
    // The caret window is a child of the old scene window, so it cannot move along; follow() makes
    // a new one when needed.
    delete m_caretWindow;
    m_caretWindow = nullptr;
    setNative(false);
    m_window = window;
    // Every frame may have moved, hidden or faded the caret's ancestors.
    if (window && platformHasChildWindows())
        m_frames = connect(window, &QQuickWindow::afterAnimating, this, &BlinkingCaret::follow);
}

void BlinkingCaret::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange)
        attach(value.window);
    else if (change == ItemVisibleHasChanged || change == ItemOpacityHasChanged)
        follow();
    QQuickItem::itemChange(change, value);
}

void BlinkingCaret::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    follow();
}

void BlinkingCaret::follow()
{
    if (!m_window || !platformHasChildWindows())
        return;
    qreal opacity = 1;
    // Opacity multiplies down the item tree: a parent at 0.5 above a caret at 1 gives 0.5, and the
    // caret is then drawn in the scene, where it can blend.
    for (const QQuickItem *item = this; item; item = item->parentItem())
        opacity *= item->opacity();
    // Rounds outwards to whole pixels: x 10.4 with width 2 covers 10.4 to 12.4 and becomes 10 to
    // 13, three pixels wide.
    const QRect rect = mapRectToScene(QRectF(0, 0, width(), height())).toAlignedRect();
    // Only a caret drawn whole and opaque can be a window over the scene.
    const bool show = m_running && isVisible() && opacity >= 0.999 && !rect.isEmpty() && m_window->isVisible();
    if (!show) {
        // The window is kept for the next time it can be shown; only a change of scene or
        // destruction deletes it.
        if (m_caretWindow)
            m_caretWindow->hide();
        setNative(false);
        return;
    }
    if (!m_caretWindow)
        m_caretWindow = new CaretWindow(m_window);
    m_caretWindow->setFill(isLit() ? m_color : m_background);
    if (m_caretWindow->geometry() != rect)
        m_caretWindow->setGeometry(rect);
    if (!m_caretWindow->isVisible())
        m_caretWindow->show();
    setNative(true);
}

void BlinkingCaret::setNative(bool native)
{
    if (native == m_native)
        return;
    m_native = native;
    Q_EMIT nativeChanged();
    // The scene's own caret has to appear or vanish with the switch, which needs a new paint node
    // pass.
    update();
}

QSGNode *BlinkingCaret::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // The scene draws the caret only where no window of its own does.
    if (m_native || !isLit() || width() <= 0 || height() <= 0) {
        // The item owns the node it gets back, so returning null without deleting it would leak.
        delete old;
        return nullptr;
    }
    // The cast holds because this method returns no other node type.
    auto *node = static_cast<QSGSimpleRectNode *>(old);
    if (!node)
        node = new QSGSimpleRectNode;
    node->setRect(boundingRect());
    node->setColor(m_color);
    return node;
}

} // namespace quenvia
