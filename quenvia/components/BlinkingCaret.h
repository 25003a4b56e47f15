#pragma once
#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QWindow;

namespace quenvia {

class CaretWindow;

// A text caret that blinks while `running`. Where the windowing system has
// native child windows (X11) the caret is a window of its own of a few pixels
// over the scene, painted `color` or `backgroundColor` (what the caret stands
// on) in turn, so a blink repaints those pixels and not the whole scene; it
// follows the item's place, visibility and the opacity of its ancestors on
// every frame. Elsewhere it is drawn in the scene.
class BlinkingCaret : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(bool running READ isRunning WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    // Whether the caret is lit now (false whenever it is not running).
    Q_PROPERTY(bool lit READ isLit NOTIFY litChanged)
    // Whether it is drawn in a window of its own just now.
    Q_PROPERTY(bool native READ isNative NOTIFY nativeChanged)

public:
    explicit BlinkingCaret(QQuickItem *parent = nullptr);
    ~BlinkingCaret() override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &color);
    bool isRunning() const { return m_running; }
    void setRunning(bool running);
    int interval() const { return m_blink.interval(); }
    void setInterval(int ms);
    bool isLit() const { return m_running && m_lit; }
    bool isNative() const { return m_native; }

    // Whether this platform gets native child windows.
    static bool platformHasChildWindows();

Q_SIGNALS:
    void colorChanged();
    void backgroundColorChanged();
    void runningChanged();
    void intervalChanged();
    void litChanged();
    void nativeChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void toggle();
    // Places, shows or hides the native caret after the scene changed.
    void follow();
    void setNative(bool native);
    void attach(QQuickWindow *window);

    QColor m_color = Qt::white;
    QColor m_background = Qt::black;
    bool m_running = false;
    bool m_lit = true;
    bool m_native = false;
    QTimer m_blink;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frames;
    CaretWindow *m_caretWindow = nullptr;
};

} // namespace quenvia
