#pragma once
#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace quenvia {

// The wait before a code may be sent again: 60 s counted from the time of the
// last call, published in whole seconds. It ticks only while started (its
// screen is on show), stops by itself at 0 and ticks again for a new base
// while still started. Main thread only.
class ResendCountdown : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY secondsLeftChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)

public:
    static constexpr int durationSeconds = 60;
    using Clock = std::function<QDateTime()>;

    explicit ResendCountdown(QObject *parent = nullptr);

    // Tests: the time source and the tick (the system clock and 1 s by default).
    void setClock(Clock clock);
    void setTickInterval(std::chrono::milliseconds interval);

    QDateTime lastCallDate() const { return m_lastCallDate; }
    // A new base; an invalid date means nothing to wait for.
    void setLastCallDate(const QDateTime &date);
    // 60 at the call, 0 once 60 s have passed (a base in the future counts as now).
    int secondsLeft() const { return m_secondsLeft; }
    bool isRunning() const { return m_timer.isActive(); }

    void start();
    void stop();
    QDateTime now() const;

Q_SIGNALS:
    void secondsLeftChanged();
    void runningChanged();

private:
    void update();
    void resume();
    void halt();

    Clock m_clock;
    QTimer m_timer;
    QDateTime m_lastCallDate;
    int m_secondsLeft = 0;
    bool m_started = false;
};

} // namespace quenvia
