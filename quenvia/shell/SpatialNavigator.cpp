#include "shell/SpatialNavigator.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>
#include <limits>
#include <tuple>

namespace quenvia {

namespace {

bool isFocusable(const QQuickItem *item)
{
    return item->isVisible() && item->isEnabled() && item->activeFocusOnTab() && item->width() > 0 &&
           item->height() > 0;
}

void collect(QQuickItem *item, QList<QQuickItem *> &out)
{
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (!child->isVisible())
            continue;
        if (isFocusable(child))
            out.append(child);
        collect(child, out);
    }
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Whether any of the item shows: inside the window and every clipping ancestor. A list's
// delegates kept ready beyond its edge are visible items, yet off the screen.
bool onScreen(const QQuickItem *item)
{
    QRectF shown = sceneRect(item);
    if (const QQuickWindow *window = item->window())
        shown &= QRectF(QPointF(0, 0), window->size());
    for (const QQuickItem *p = item->parentItem(); p && !shown.isEmpty(); p = p->parentItem()) {
        if (p->clip())
            shown &= sceneRect(p);
    }
    return !shown.isEmpty();
}

bool related(const QQuickItem *a, const QQuickItem *b)
{
    for (const QQuickItem *p = a; p; p = p->parentItem()) {
        if (p == b)
            return true;
    }
    for (const QQuickItem *p = b; p; p = p->parentItem()) {
        if (p == a)
            return true;
    }
    return false;
}

// The focusable item that holds the focus item (itself or its nearest such ancestor).
QQuickItem *focusableOwner(QQuickItem *item, QQuickItem *scope)
{
    for (QQuickItem *p = item; p && p != scope; p = p->parentItem()) {
        if (isFocusable(p))
            return p;
    }
    return item;
}

} // namespace

QQuickItem *SpatialNavigator::candidate(QQuickItem *scope, QQuickItem *from, int key)
{
    if (!scope || !from)
        return nullptr;
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    if (!horizontal && key != Qt::Key_Up && key != Qt::Key_Down)
        return nullptr;
    from = focusableOwner(from, scope);
    const QRectF origin = sceneRect(from);
    QList<QQuickItem *> items;
    collect(scope, items);

    QQuickItem *best = nullptr;
    double bestScore = std::numeric_limits<double>::max();
    int bestTier = std::numeric_limits<int>::max();
    for (QQuickItem *item : std::as_const(items)) {
        if (related(item, from))
            continue;
        const QRectF r = sceneRect(item);
        // Distance along the move, measured between the facing edges; the
        // candidate's centre must lie beyond the origin's centre.
        double major = 0;
        switch (key) {
        case Qt::Key_Right:
            if (r.center().x() <= origin.center().x() || r.right() <= origin.right())
                continue;
            major = r.left() - origin.right();
            break;
        case Qt::Key_Left:
            if (r.center().x() >= origin.center().x() || r.left() >= origin.left())
                continue;
            major = origin.left() - r.right();
            break;
        case Qt::Key_Down:
            if (r.center().y() <= origin.center().y() || r.bottom() <= origin.bottom())
                continue;
            major = r.top() - origin.bottom();
            break;
        default:
            if (r.center().y() >= origin.center().y() || r.top() >= origin.top())
                continue;
            major = origin.top() - r.bottom();
            break;
        }
        // Wholly past the origin's edge: the next row or column, not one overlapping the origin's own.
        const bool beyond = major >= 0;
        major = std::max(0.0, major);
        const double minor = horizontal ? std::abs(r.center().y() - origin.center().y())
                                        : std::abs(r.center().x() - origin.center().x());
        // Items that overlap the origin across the move (same row or column) win
        // over items that are only diagonally nearer.
        const bool inBeam = horizontal ? (r.bottom() > origin.top() && r.top() < origin.bottom())
                                       : (r.right() > origin.left() && r.left() < origin.right());
        // Sideways moves stay on their row; up and down may go to the nearest
        // item of the next row even when nothing lies straight above or below.
        if (horizontal && !inBeam)
            continue;
        const double score = major + 2 * minor;
        // Items that show come first: an item straight ahead but out of sight (a list's delegates
        // kept ready past its edge) loses to one of the next row on the screen; a page that scrolls
        // still reaches what lies straight below its last row on show.
        const bool shown = onScreen(item);
        const int tier = inBeam && shown ? 0 : shown && beyond ? 1 : inBeam ? 2 : 3;
        if (std::tuple(tier, score) < std::tuple(bestTier, bestScore)) {
            best = item;
            bestScore = score;
            bestTier = tier;
        }
    }
    return best;
}

bool SpatialNavigator::move(QQuickItem *scope, int key)
{
    if (!scope || !scope->window())
        return false;
    QQuickItem *target = candidate(scope, scope->window()->activeFocusItem(), key);
    if (!target)
        return false;
    target->forceActiveFocus(key == Qt::Key_Left || key == Qt::Key_Up ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

QQuickItem *SpatialNavigator::firstFocusable(QQuickItem *scope)
{
    if (!scope)
        return nullptr;
    QList<QQuickItem *> items;
    collect(scope, items);
    QQuickItem *best = nullptr;
    QPointF bestPos;
    for (QQuickItem *item : std::as_const(items)) {
        const QPointF pos = sceneRect(item).topLeft();
        if (!best || pos.y() < bestPos.y() - 0.5 || (std::abs(pos.y() - bestPos.y()) <= 0.5 && pos.x() < bestPos.x())) {
            best = item;
            bestPos = pos;
        }
    }
    return best;
}

} // namespace quenvia
