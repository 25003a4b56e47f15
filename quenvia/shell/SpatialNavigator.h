#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QRectF;

namespace quenvia {

// Geometric focus moves for the places where list and grid keys are not
// enough: from one row, button group or tab bar to the nearest focusable item
// in the pressed direction. Focusable means visible, enabled and
// activeFocusOnTab, as the card and button components are. Left and right stay
// on the row they start from; up and down take the nearest item of the next
// row, preferring the ones straight above or below. Items on the screen (not
// cut away by the window or a clipping list) come first: one straight ahead
// but out of sight only wins when no next row shows that way.
class SpatialNavigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Moves the active focus of the scope's window to the best candidate inside
    // the scope for the arrow key; false (nothing moved) for other keys or when
    // no candidate lies that way.
    Q_INVOKABLE static bool move(QQuickItem *scope, int key);
    // The candidate without moving; null when there is none.
    Q_INVOKABLE static QQuickItem *candidate(QQuickItem *scope, QQuickItem *from, int key);
    // The first focusable item of the scope, top-left first.
    Q_INVOKABLE static QQuickItem *firstFocusable(QQuickItem *scope);
};

} // namespace quenvia
