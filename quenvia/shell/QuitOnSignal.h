#pragma once

#include <memory>

class QSocketNotifier;

namespace quenvia {

// Turns SIGTERM and SIGINT (the box stopping the app, Ctrl+C) into an ordinary
// quit of the event loop, so what runs on quitting, such as the player's position
// save, still happens. A second signal, once the first was taken, ends the process
// the default way. One instance per process, made after the application object.
class QuitOnSignal
{
public:
    QuitOnSignal();
    ~QuitOnSignal();
    QuitOnSignal(const QuitOnSignal &) = delete;
    QuitOnSignal &operator=(const QuitOnSignal &) = delete;

    // False when the pipe could not be made: the signals keep their default action.
    bool isActive() const { return m_notifier != nullptr; }

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace quenvia
