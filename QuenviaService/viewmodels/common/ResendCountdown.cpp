/*
 * Counts down from a stored call time, working out the seconds afresh from the clock at each tick,
 * so a late tick causes no drift. m_started records that the owner wants ticking, while the timer
 * runs only when time is also left.
 */
#include "viewmodels/common/ResendCountdown.h"

#include <algorithm>

namespace quenvia {

ResendCountdown::ResendCountdown(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(std::chrono::seconds(1));
    connect(&m_timer, &QTimer::timeout, this, &ResendCountdown::update);
}

void ResendCountdown::setClock(Clock clock)
{
    m_clock = std::move(clock);
    update();
}

void ResendCountdown::setTickInterval(std::chrono::milliseconds interval) { m_timer.setInterval(interval); }

QDateTime ResendCountdown::now() const { return m_clock ? m_clock() : QDateTime::currentDateTimeUtc(); }

void ResendCountdown::setLastCallDate(const QDateTime &date)
{
    m_lastCallDate = date;
    update();
    // m_started survives the halt at 0, so a new date can set the timer going again.
    if (m_started)
        resume();
}

void ResendCountdown::start()
{
    m_started = true;
    resume();
}

void ResendCountdown::stop()
{
    m_started = false;
    halt();
}

void ResendCountdown::resume()
{
    // Must come first: the test below relies on a fresh m_secondsLeft.
    update();
    if (m_secondsLeft > 0 && !m_timer.isActive()) {
        m_timer.start();
        Q_EMIT runningChanged();
    }
}

void ResendCountdown::halt()
{
    if (m_timer.isActive()) {
        m_timer.stop();
        Q_EMIT runningChanged();
    }
}

void ResendCountdown::update()
{
    int left = 0;
    if (m_lastCallDate.isValid()) {
        // A date ahead of the clock would give negative elapsed time and a wait above 60; it is
        // clamped to 0.
        const qint64 elapsedMs = std::max<qint64>(0, m_lastCallDate.msecsTo(now()));
        const qint64 remainingMs = qint64(durationSeconds) * 1000 - elapsedMs;
        // Whole seconds, rounded up: 0 only once the full minute has passed.
        left = remainingMs > 0 ? int((remainingMs + 999) / 1000) : 0;
    }
    if (left != m_secondsLeft) {
        m_secondsLeft = left;
        Q_EMIT secondsLeftChanged();
    }
    // Runs after the signal above, so listeners see 0 seconds before running turns false.
    if (m_secondsLeft == 0)
        halt();
}

} // namespace quenvia
