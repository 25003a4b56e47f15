#include "shell/QuitOnSignal.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quenvia {

namespace {

// A signal handler may only write to a descriptor: the event loop reads the other end.
int pipeEnds[2] = {-1, -1};

constexpr int handledSignals[] = {SIGTERM, SIGINT};

void onSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

void restoreDefaults()
{
    for (const int signal : handledSignals)
        std::signal(signal, SIG_DFL);
}

} // namespace

QuitOnSignal::QuitOnSignal()
{
    if (pipeEnds[0] >= 0 || ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning().noquote() << "Stop signals end the app at once: no pipe for them";
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [] {
        char buffer[16];
        while (::read(pipeEnds[0], buffer, sizeof buffer) > 0) {
        }
        qInfo().noquote() << "Stop signal: quitting";
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // The first signal asks politely; the handler then falls back to the default.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : handledSignals)
        sigaction(signal, &action, nullptr);
}

QuitOnSignal::~QuitOnSignal()
{
    if (!m_notifier)
        return;
    restoreDefaults();
    m_notifier.reset();
    for (int &end : pipeEnds) {
        ::close(end);
        end = -1;
    }
}

} // namespace quenvia
