// Starts the app against the local peer and a bare Qt Quick window, in turns,
// and reports the medians: time to the first frame for both, and the time from
// the app's first frame until its first screen (picker or content root).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct Run
{
    double firstFrameMs = -1;
    double screenMs = -1;
    QString screen;
};

std::optional<Run> runOnce(const QString &program, const QStringList &arguments, const QProcessEnvironment &env,
                           bool waitForScreen)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return std::nullopt;
    Run run;
    QByteArray pending;
    while (clock.elapsed() < 15000) {
        process.waitForReadyRead(20);
        pending += process.readAllStandardError();
        int newline;
        while ((newline = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(newline).trimmed();
            pending.remove(0, newline + 1);
            const double now = clock.nsecsElapsed() / 1e6;
            if (line == "quenvia-marker first-frame" && run.firstFrameMs < 0)
                run.firstFrameMs = now;
            else if (line.startsWith("quenvia-marker screen ") && run.screenMs < 0) {
                run.screenMs = now;
                run.screen = QString::fromUtf8(line.mid(22));
            }
        }
        if (run.firstFrameMs >= 0 && (!waitForScreen || run.screenMs >= 0))
            break;
        if (process.state() == QProcess::NotRunning)
            break;
    }
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
    if (run.firstFrameMs < 0 || (waitForScreen && run.screenMs < 0))
        return std::nullopt;
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const QString generated = QStringLiteral(QUENVIA_GENERATED);

    // The local peer on the app's compiled-in address.
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral(QUENVIA_DEVSERVER_PATH),
                 {QStringLiteral("--port"), QStringLiteral("8443"), QStringLiteral("--cert"),
                  generated + QStringLiteral("/pki/server.pem"), QStringLiteral("--key"),
                  generated + QStringLiteral("/pki/server-key.pem"), QStringLiteral("--media"),
                  generated + QStringLiteral("/media")});
    if (!server.waitForStarted(5000)) {
        std::fputs("devserver did not start\n", stderr);
        return 1;
    }
    QThread::msleep(500);

    // A fresh home for each run of the bench: no stored session, no caches.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("QUENVIA_CA_BUNDLE"), generated + QStringLiteral("/pki/ca.pem"));

    std::vector<double> bareFirst, appFirst, appScreen;
    QString screen;
    // One warm-up of each, so both find the same files in the page cache.
    runOnce(QStringLiteral(QUENVIA_BARE_PATH), {}, env, false);
    runOnce(QStringLiteral(QUENVIA_APP_PATH), {QStringLiteral("--startup-markers")}, env, true);
    for (int i = 0; i < rounds; ++i) {
        if (const auto bare = runOnce(QStringLiteral(QUENVIA_BARE_PATH), {}, env, false))
            bareFirst.push_back(bare->firstFrameMs);
        if (const auto run = runOnce(QStringLiteral(QUENVIA_APP_PATH), {QStringLiteral("--startup-markers")}, env, true)) {
            appFirst.push_back(run->firstFrameMs);
            appScreen.push_back(run->screenMs - run->firstFrameMs);
            screen = run->screen;
        }
    }
    server.terminate();
    server.waitForFinished(3000);

    if (bareFirst.empty() || appFirst.empty()) {
        std::fputs("no complete run\n", stderr);
        return 1;
    }
    const double bare = median(bareFirst);
    const double first = median(appFirst);
    std::printf("runs: %zu bare, %zu app\n", bareFirst.size(), appFirst.size());
    std::printf("first frame, bare window: %.1f ms\n", bare);
    std::printf("first frame, app:         %.1f ms (%.2fx the bare window; target at most 1.3x)\n", first, first / bare);
    std::printf("first screen (%s) after the app's first frame: %.1f ms (target at most 300 ms)\n",
                qPrintable(screen), median(appScreen));
    return 0;
}
