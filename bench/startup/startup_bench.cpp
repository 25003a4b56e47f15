// Starts the app against the local peer and a bare Qt Quick window, in turns,
// and reports the medians: time to the first frame for both, and, from the
// app's exec and from its first frame, the time until its first screen, until
// the home tab's rows are drawn and until they are drawn with every picture on
// screen arrived (only pictures shown count: a home whose pictures all failed
// is no run). The app is
// started two ways: a first start (no stored tokens, so an anonymous token
// exchange, and an empty picture cache) and a warm start (the tokens stored by
// the start before, pictures cached on disk).
//
// Needs a display; it runs itself in a network namespace of its own (the
// local peer takes the app's compiled-in port, so a demo running beside it is
// neither hit nor in the way) with a private D-Bus session and keyring:
//   scripts/with-xvfb.sh build/bench/startup/startup_bench [rounds]
// QUENVIA_BENCH_APP names another build of the app to start instead.
#include "storage/KeychainHelper.h"

#include "LocalPeer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace {

// Marker lines of one run, in ms after the process was started.
using Marks = std::map<QByteArray, double>;

// Runs this program again inside a new network namespace (loopback up) and a D-Bus session of its
// own there: an abstract bus socket outside cannot be reached from inside. Returns only on failure.
void reexecInOwnNetwork(char *argv[])
{
    setenv("QUENVIA_BENCH_OWN_NETWORK", "1", 1);
    std::vector<char *> args{const_cast<char *>("unshare"), const_cast<char *>("--net"), const_cast<char *>("--"),
                             const_cast<char *>("sh"), const_cast<char *>("-c"),
                             const_cast<char *>("ip link set lo up && exec dbus-run-session -- \"$@\""),
                             const_cast<char *>("sh")};
    for (char **arg = argv; *arg; ++arg)
        args.push_back(*arg);
    args.push_back(nullptr);
    execvp("unshare", args.data());
    std::perror("unshare");
}

std::optional<Marks> runOnce(const QString &program, const QStringList &arguments, const QProcessEnvironment &env,
                             const QByteArray &last)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return std::nullopt;
    Marks marks;
    QByteArray pending;
    while (clock.elapsed() < 20000 && !marks.count(last)) {
        process.waitForReadyRead(10);
        pending += process.readAllStandardError();
        int newline;
        while ((newline = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(newline).trimmed();
            pending.remove(0, newline + 1);
            if (!line.startsWith("quenvia-marker "))
                continue;
            const QByteArray mark = line.mid(15);
            if (mark.startsWith("home-no-pictures"))
                std::fprintf(stderr, "a run whose home pictures all failed (%s): not counted\n", mark.constData());
            marks.emplace(mark, clock.nsecsElapsed() / 1e6);
        }
        if (process.state() == QProcess::NotRunning)
            break;
    }
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
    if (!marks.count("first-frame") || !marks.count(last))
        return std::nullopt;
    return marks;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A home of its own: settings, caches.
QProcessEnvironment homeEnvironment(const QString &home, const QString &generated)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("QUENVIA_CA_BUNDLE"), generated + QStringLiteral("/pki/ca.pem"));
    return env;
}

bool secretServiceRuns()
{
    QProcess probe;
    probe.start(QStringLiteral("dbus-send"),
                {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.DBus"),
                 QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                 QStringLiteral("string:org.freedesktop.secrets")});
    probe.waitForFinished(3000);
    return probe.readAllStandardOutput().contains("boolean true");
}

// An unlocked keyring on the session bus, so that the app's tokens are stored between starts.
bool startKeyring(const QString &dataHome)
{
    if (secretServiceRuns())
        return true;
    QProcess daemon;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    daemon.setProcessEnvironment(env);
    daemon.start(QStringLiteral("gnome-keyring-daemon"),
                 {QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!daemon.waitForStarted(3000))
        return false;
    daemon.write("quenvia-bench");
    daemon.closeWriteChannel();
    daemon.waitForFinished(5000);
    for (int i = 0; i < 100; ++i) {
        if (secretServiceRuns())
            return true;
        QThread::msleep(50);
    }
    return false;
}

// Marker times of runs, each from the exec of the process.
struct Phases
{
    std::vector<double> firstFrame, screen, rows, painted;

    void add(const Marks &marks)
    {
        firstFrame.push_back(marks.at("first-frame"));
        screen.push_back(marks.at("screen content"));
        rows.push_back(marks.at("home-rows"));
        painted.push_back(marks.at("home-painted"));
    }

    void report(const char *name, double target) const
    {
        const double f = median(firstFrame), s = median(screen), r = median(rows), p = median(painted);
        std::printf("%s (%zu runs):                   from exec   after the first frame\n", name, painted.size());
        std::printf("  first frame:                            %7.1f ms\n", f);
        std::printf("  content root shown:                     %7.1f ms %7.1f ms\n", s, s - f);
        std::printf("  home rows drawn:                        %7.1f ms %7.1f ms (+%.1f: the home page request, rows "
                    "made)\n",
                    r, r - f, r - s);
        std::printf("  home rows painted with their pictures:  %7.1f ms %7.1f ms (+%.1f: pictures fetched, decoded)\n",
                    p, p - f, p - r);
        std::printf("  target %.0f ms after the first frame: %.2fx the target\n", target, (p - f) / target);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QUENVIA_BENCH_OWN_NETWORK")) {
        reexecInOwnNetwork(argv);
        std::fputs("could not make a network namespace of its own (unshare needs root or user namespaces)\n", stderr);
        return 1;
    }
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const QString generated = QStringLiteral(QUENVIA_GENERATED);
    QTemporaryDir scratch;

    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || !startKeyring(scratch.path() + "/keyring")) {
        std::fputs("no keyring on the private session bus\n", stderr);
        return 1;
    }

    // The local peer on the app's compiled-in address.
    const quenvia::bench::LocalPeer server(QStringLiteral(QUENVIA_DEVSERVER_PATH), generated, QUENVIA_API_PORT);
    if (!server.started()) {
        std::fputs("devserver did not start\n", stderr);
        return 1;
    }

    const QString bare = QStringLiteral(QUENVIA_BARE_PATH);
    // Another build of the app can be compared against the same baseline.
    const QString quenvia = qEnvironmentVariableIsSet("QUENVIA_BENCH_APP") ? qEnvironmentVariable("QUENVIA_BENCH_APP")
                                                                            : QStringLiteral(QUENVIA_APP_PATH);
    const QStringList markers{QStringLiteral("--startup-markers")};
    const QProcessEnvironment warmEnv = homeEnvironment(scratch.path() + "/warm", generated);
    auto &keychain = quenvia::KeychainHelper::standard();
    const auto forgetTokens = [&keychain] {
        keychain.remove(quenvia::KeychainHelper::keychainService(), quenvia::KeychainHelper::authAccount());
        keychain.remove(quenvia::KeychainHelper::keychainService(), quenvia::KeychainHelper::deviceIdAccount());
    };

    // One warm-up of each, so all find the same files in the page cache; it fills the warm home's pictures.
    runOnce(bare, {}, warmEnv, "first-frame");
    forgetTokens();
    runOnce(quenvia, markers, warmEnv, "home-painted");

    std::vector<double> bareFirst;
    Phases first, warm;
    int unstored = 0;
    for (int i = 0; i < rounds; ++i) {
        if (const auto run = runOnce(bare, {}, warmEnv, "first-frame"))
            bareFirst.push_back(run->at("first-frame"));
        // First start: nothing stored, nothing cached.
        forgetTokens();
        const QString home = scratch.path() + QStringLiteral("/first%1").arg(i);
        if (const auto run = runOnce(quenvia, markers, homeEnvironment(home, generated), "home-painted"))
            first.add(*run);
        QDir(home).removeRecursively();
        // Warm start: the tokens the first start stored, the warm home's pictures.
        if (!keychain.read(quenvia::KeychainHelper::keychainService(), quenvia::KeychainHelper::authAccount()))
            ++unstored;
        if (const auto run = runOnce(quenvia, markers, warmEnv, "home-painted"))
            warm.add(*run);
    }

    if (bareFirst.empty() || first.painted.empty() || warm.painted.empty()) {
        std::fputs("no complete run\n", stderr);
        return 1;
    }
    if (unstored > 0)
        std::printf("warning: %d warm starts found no stored tokens\n", unstored);
    const double bareFrame = median(bareFirst);
    const double appFrame = median(warm.firstFrame);
    std::printf("runs: %zu bare, %zu first starts, %zu warm starts\n", bareFirst.size(), first.painted.size(),
                warm.painted.size());
    std::printf("first frame, bare window:  %.1f ms\n", bareFrame);
    std::printf("first frame, app (warm):   %.1f ms (%.2fx the bare window; target at most 1.3x)\n", appFrame,
                appFrame / bareFrame);
    std::printf("first frame, app (first):  %.1f ms (%.2fx the bare window)\n", median(first.firstFrame),
                median(first.firstFrame) / bareFrame);
    warm.report("warm start (stored tokens, warm picture cache)", 300);
    first.report("first start (anonymous token exchange, cold picture cache)", 1000);
    return 0;
}
