#pragma once
#include "player/PanRule.h"

#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace quenvia {

// The gesture source of the swipe surfaces: a mouse or touch drag across the item is a pan; when it ends
// the pan rule decides whether its horizontal velocity (points per second, measured over the last
// tenth of a second of the drag) is reported through panned(). A drag of at least swipeDistance points,
// mostly sideways, is also a swipe to the left or right. Draws nothing.
class SwipeArea : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr qreal swipeDistance = 100;

    explicit SwipeArea(QQuickItem *parent = nullptr);

Q_SIGNALS:
    void panned(double velocity);
    void swipedLeft();
    void swipedRight();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent *event) override;
    void touchUngrabEvent() override;

private:
    struct Sample
    {
        QPointF position;
        quint64 time;
    };
    void begin(QPointF position, quint64 time);
    void move(QPointF position, quint64 time);
    void finish(PanState state);
    double velocityX() const;

    bool m_active = false;
    QPointF m_start;
    std::vector<Sample> m_samples;
};

} // namespace quenvia
