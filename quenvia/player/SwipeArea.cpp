/*
 * Turns mouse and touch events into one drag sequence: a press begins it, moves add timed
 * positions, and a release or lost grab finishes it. Finishing derives the velocity from the
 * stored samples, passes it to the pan rule, tests for a swipe separately, and then empties the
 * samples. Moves and finishes outside an active drag are ignored.
 */
#include "player/SwipeArea.h"

#include <QMouseEvent>
#include <QTouchEvent>

#include <cmath>

namespace quenvia {

namespace {

// The part of the drag the release velocity is measured over, in milliseconds.
constexpr quint64 velocityWindow = 100;

} // namespace

SwipeArea::SwipeArea(QQuickItem *parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
}

void SwipeArea::begin(QPointF position, quint64 time)
{
    m_active = true;
    m_start = position;
    m_samples = {{position, time}};
}

void SwipeArea::move(QPointF position, quint64 time)
{
    if (!m_active)
        return;
    // With samples at 0, 40, 90 and 150 ms, the one at 0 goes because 40 is already 110 ms old; 40
    // stays as the one before the window.
    m_samples.push_back({position, time});
    // Keep what the velocity needs: the samples of the last window and the one before it.
    while (m_samples.size() > 2 && time - m_samples[1].time > velocityWindow)
        m_samples.erase(m_samples.begin());
}

double SwipeArea::velocityX() const
{
    if (m_samples.size() < 2)
        return 0;
    const Sample &last = m_samples.back();
    const Sample *from = &m_samples.front();
    for (const Sample &sample : m_samples) {
        if (last.time - sample.time <= velocityWindow) {
            from = &sample;
            break;
        }
    }
    // After a pause longer than the window only the newest sample is inside it, so the one before
    // serves as the start.
    if (from == &last)
        from = &m_samples[m_samples.size() - 2];
    const double seconds = double(last.time - from->time) / 1000.0;
    // Samples sharing a timestamp would otherwise divide by zero.
    if (seconds <= 0)
        return 0;
    return (last.position.x() - from->position.x()) / seconds;
}

void SwipeArea::finish(PanState state)
{
    if (!m_active)
        return;
    // Cleared before the signals go out, so a cancel arriving during or after them does not finish
    // the drag twice.
    m_active = false;
    const QPointF translation = m_samples.back().position - m_start;
    const double velocity = velocityX();
    if (const auto reported = PanRule::reportedVelocity(translation, velocity, state))
        Q_EMIT panned(*reported);
    // Independent of speed: 120 points sideways in half a second is 240 points per second, too
    // slow for panned(), yet still a swipe. A cancelled drag never swipes.
    if (state == PanState::ended && std::abs(translation.x()) >= swipeDistance
        && std::abs(translation.x()) >= std::abs(translation.y())) {
        if (translation.x() > 0)
            Q_EMIT swipedRight();
        else
            Q_EMIT swipedLeft();
    }
    m_samples.clear();
}

void SwipeArea::mousePressEvent(QMouseEvent *event)
{
    begin(event->position(), event->timestamp());
    event->accept();
}

void SwipeArea::mouseMoveEvent(QMouseEvent *event)
{
    move(event->position(), event->timestamp());
    event->accept();
}

void SwipeArea::mouseReleaseEvent(QMouseEvent *event)
{
    move(event->position(), event->timestamp());
    finish(PanState::ended);
    event->accept();
}

void SwipeArea::mouseUngrabEvent()
{
    finish(PanState::cancelled);
}

void SwipeArea::touchEvent(QTouchEvent *event)
{
    if (event->points().isEmpty())
        return;
    // Just the first listed point is followed; other fingers do not affect the drag.
    const QEventPoint &point = event->points().first();
    switch (event->type()) {
    case QEvent::TouchBegin:
        begin(point.position(), event->timestamp());
        break;
    case QEvent::TouchUpdate:
        move(point.position(), event->timestamp());
        break;
    case QEvent::TouchEnd:
        move(point.position(), event->timestamp());
        finish(PanState::ended);
        break;
    case QEvent::TouchCancel:
        finish(PanState::cancelled);
        break;
    default:
        break;
    }
    event->accept();
}

void SwipeArea::touchUngrabEvent()
{
    finish(PanState::cancelled);
}

} // namespace quenvia
