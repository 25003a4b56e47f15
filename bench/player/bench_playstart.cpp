// Play start of the demo film over loopback HTTPS: the app's engine (headless: load to playback
// start; in a window: load to the first rendered frame) next to a bare libmpv program loading the
// same address with the same options, rounds alternating in one run. Then CPU time and resident
// memory of each while playing 30 s in the window (1280 × 720, or the size given: 1920x1080 is full
// screen on the bench's display). Run under a display:
//   scripts/with-xvfb.sh build/bench/player/bench_playstart [--size WxH]
// Not a test: it never fails on timing.
#include "ScriptedServer.h"
#include "TestPaths.h"
#include "platform/media/MpvNames.h"
#include "platform/media/MpvPlaybackEngine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLWindow>
#include <QProcess>
#include <QQuickItem>
#include <QQmlEngine>
#include <QQuickView>
#include <QSslCertificate>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

// Two players go through the same steps: MpvPlaybackEngine, shown in the app's QML view, and an
// mpv handle set up here and drawn by BareWindow. main() calls the four timing functions in turn
// within its own process. It then starts itself once per player with a --usage flag, since CPU
// time and resident memory are figures of a whole process, and usageOf() parses the line each
// child prints. settings() and bareHandle() hold the options of the two sides, so a change in one
// usually needs its match in the other to keep the comparison fair.
Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

using namespace quenvia;

namespace {

// Odd, so that the median is the middle measurement: the third of five.
constexpr int rounds = 5;
// Used twice: as the length of the measured playing and as the divisor that turns CPU seconds into
// a percentage.
constexpr int playSeconds = 30;
// The window both players draw into.
QSize playSize(1280, 720);

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Null audio output matches the bare handle's. The test authority is given both as a file path and
// as loaded certificates.
MpvEngineSettings settings(bool headless)
{
    MpvEngineSettings s = headless ? MpvEngineSettings::headless() : MpvEngineSettings();
    s.audioOutput = QStringLiteral("null");
    s.caBundlePath = test::caCertificatePath();
    s.tls.addCaCertificates(QSslCertificate::fromPath(s.caBundlePath));
    return s;
}

// The bare program: a handle with the engine's options, nothing else.
mpv_handle *bareHandle(const char *videoOutput)
{
    mpv_handle *h = mpv_create();
    // This array and the next must live until the options are set, because the table below keeps
    // only pointers into them.
    const QByteArray ca = test::caCertificatePath().toUtf8();
    // The demuxer options are themselves a comma-separated list of key=value pairs. The brackets
    // quote the value, so commas between protocols do not end it.
    const QByteArray whitelist = QByteArray(MpvNames::protocolWhitelist) + "=[" + MpvNames::allowedProtocols + "]";
    const std::pair<const char *, const char *> options[] = {
        {MpvNames::config, MpvNames::no}, {MpvNames::loadScripts, MpvNames::no}, {MpvNames::ytdl, MpvNames::no},
        {MpvNames::osc, MpvNames::no}, {MpvNames::inputDefaultBindings, MpvNames::no},
        {MpvNames::inputVoKeyboard, MpvNames::no}, {MpvNames::terminal, MpvNames::no},
        {MpvNames::idle, MpvNames::yes}, {MpvNames::keepOpen, MpvNames::yes}, {MpvNames::networkTimeout, "60"},
        {MpvNames::demuxerMaxBytes, "33554432"}, {MpvNames::demuxerMaxBackBytes, "16777216"},
        {MpvNames::tlsVerify, MpvNames::yes}, {MpvNames::tlsCaFile, ca.constData()},
        {MpvNames::videoOutput, videoOutput}, {MpvNames::audioOutput, "null"},
        {MpvNames::demuxerLavfOptions, whitelist.constData()},
    };
    // Set between mpv_create() and mpv_initialize(), because some options, such as those for
    // config files and scripts, take effect only before initialization.
    for (const auto &[name, value] : options)
        mpv_set_option_string(h, name, value);
    mpv_initialize(h);
    // The only property observed, so the event readers need not compare names. mpv also reports a
    // change while the position is unavailable, with no value attached, which is why they check
    // the format first.
    mpv_observe_property(h, 1, MpvNames::timePos, MPV_FORMAT_DOUBLE);
    return h;
}

// The argument list ends with a null pointer, as mpv_command() requires. The command returns
// before the film is open; progress shows up as events.
void bareLoad(mpv_handle *h, const QByteArray &url)
{
    const char *load[] = {MpvNames::loadfile, url.constData(), MpvNames::replace, nullptr};
    mpv_command(h, load);
}

// The engine is built before the clock starts, so only loading and starting are timed. The wait
// ends once the position has passed zero, the same condition as in bareHeadless().
double engineHeadless(const QUrl &url)
{
    MpvPlaybackEngine engine(settings(true));
    QElapsedTimer timer;
    timer.start();
    engine.load(url);
    engine.play();
    (void)QTest::qWaitFor([&] { return engine.currentTime() > 0; }, 30000);
    return timer.nsecsElapsed() / 1e6;
}

// Returns -1 if the position has not passed zero within 30 s.
double bareHeadless(const QByteArray &url)
{
    mpv_handle *h = bareHandle("null");
    QElapsedTimer timer;
    timer.start();
    bareLoad(h, url);
    double ms = -1;
    while (ms < 0 && timer.elapsed() < 30000) {
        // Waits one second at most, so that the deadline is checked even when no event comes. The
        // event belongs to mpv and is valid only until the next call, hence its value is read at
        // once.
        const mpv_event *event = mpv_wait_event(h, 1);
        if (event->event_id == MPV_EVENT_PROPERTY_CHANGE) {
            const auto *p = static_cast<mpv_event_property *>(event->data);
            // A first report of 0.0 does not count as playing; a following one of 0.04 would end
            // the wait.
            if (p->format == MPV_FORMAT_DOUBLE && *static_cast<double *>(p->data) > 0)
                ms = timer.nsecsElapsed() / 1e6;
        }
    }
    mpv_terminate_destroy(h);
    return ms;
}

// The bare program's window: a plain OpenGL window that draws mpv's frames.
class BareWindow : public QOpenGLWindow
{
public:
    explicit BareWindow(mpv_handle *h) : m_handle(h) {}
    ~BareWindow() override
    {
        // Freeing the render context deletes OpenGL objects, which needs the window's context to
        // be current.
        makeCurrent();
        if (m_context)
            mpv_render_context_free(m_context);
    }
    int frames = 0;
    // Set by pumpBare() once mpv reports a position. Frames painted earlier are not taken for
    // video.
    bool videoKnown = false;
    // Stays at -1 until the first video frame is drawn; bareWindow() waits for it to reach zero or
    // more.
    qint64 firstVideoFrameNs = -1;
    // Borrowed from bareWindow(), which sets it just before the load; while it is null, no frame
    // is timed.
    QElapsedTimer *clock = nullptr;

protected:
    void initializeGL() override
    {
        // mpv looks up the OpenGL functions by name through this callback. It relies on a current
        // context, which Qt provides while initializeGL() runs.
        mpv_opengl_init_params gl{[](void *, const char *name) -> void * {
                                      return reinterpret_cast<void *>(QOpenGLContext::currentContext()->getProcAddress(name));
                                  },
                                  nullptr};
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
                                     {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context_create(&m_context, m_handle, params);
        // mpv may call this from any of its threads and forbids calling its API from within. The
        // queued call only posts an update, so painting happens on the window's own thread.
        mpv_render_context_set_update_callback(
            m_context, [](void *w) { QMetaObject::invokeMethod(static_cast<BareWindow *>(w), "update", Qt::QueuedConnection); },
            this);
    }
    void paintGL() override
    {
        if (!m_context)
            return;
        // QOpenGLWindow may draw into a framebuffer other than 0, so the id is asked for at every
        // paint. mpv wants the size in device pixels, while width() and height() are in logical
        // ones.
        mpv_opengl_fbo fbo{int(defaultFramebufferObject()), width() * int(devicePixelRatio()),
                           height() * int(devicePixelRatio()), 0};
        // OpenGL's default framebuffer has its origin at the bottom left; without the flip the
        // picture would stand on its head.
        int flip = 1;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo}, {MPV_RENDER_PARAM_FLIP_Y, &flip},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context_render(m_context, params);
        ++frames;
        // Records the first qualifying frame only, right after mpv has rendered it.
        if (videoKnown && firstVideoFrameNs < 0 && clock)
            firstVideoFrameNs = clock->nsecsElapsed();
    }

private:
    mpv_handle *m_handle;
    mpv_render_context *m_context = nullptr;
};

// Empties the event queue without blocking, since a time-out of 0 returns MPV_EVENT_NONE as soon
// as nothing is left. That keeps the window's event loop running between calls.
void pumpBare(mpv_handle *h, BareWindow &window)
{
    while (true) {
        const mpv_event *event = mpv_wait_event(h, 0);
        if (event->event_id == MPV_EVENT_NONE)
            return;
        if (event->event_id == MPV_EVENT_PROPERTY_CHANGE) {
            const auto *p = static_cast<mpv_event_property *>(event->data);
            // Any position will do here, zero included, unlike in bareHeadless(): the question is
            // whether video is known, not whether time has moved on.
            if (p->format == MPV_FORMAT_DOUBLE)
                window.videoKnown = true;
        }
    }
}

struct Usage
{
    double cpuSeconds = 0;
    long residentKb = 0;
};

// User and system time of all threads of this process since it began, decoding included. Callers
// subtract two readings to get the cost of a stretch of playing.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // With 3 s 400000 µs of user and 1 s 200000 µs of system time this is 4 + 0.6 = 4.6.
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Returns 0 when the figure cannot be read. The kernel's kB are units of 1024 bytes.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Load to the first frame drawn after the video's time is known, in a window of `playSize`; with a
// play duration, the CPU time and resident memory over that much playing.
double engineWindow(const QUrl &url, int seconds, Usage *usage)
{
    // Declared before the view, so it is destroyed after it: the view's root item holds a pointer
    // to this engine.
    MpvPlaybackEngine engine(settings(false));
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setSource(QUrl(QStringLiteral("qrc:/Quenvia/player/TVPlayerCoreView.qml")));
    view.rootObject()->setProperty("engine", QVariant::fromValue(static_cast<PlaybackEngine *>(&engine)));
    view.resize(playSize);
    view.show();
    (void)QTest::qWaitForWindowExposed(&view);
    // Lets the frames of the freshly exposed window go by before the clock starts; bareWindow()
    // pauses just as long.
    QTest::qWait(200);
    QElapsedTimer timer;
    timer.start();
    engine.load(url);
    engine.play();
    (void)QTest::qWaitFor([&] { return !std::isnan(engine.currentTime()); }, 30000);
    // Frames drawn so far may lack video, so the count is noted once the time is known. If it
    // stands at 14, the frame that makes it 15 ends the wait.
    const int framesBefore = view.rootObject()->property("framesRendered").toInt();
    (void)QTest::qWaitFor([&] { return view.rootObject()->property("framesRendered").toInt() > framesBefore; }, 30000);
    const double ms = timer.nsecsElapsed() / 1e6;
    // Measured after the start, so loading does not enter the CPU figure. Memory is read once, at
    // the end of the playing.
    if (usage) {
        const double cpu = cpuSeconds();
        QTest::qWait(seconds * 1000);
        usage->cpuSeconds = cpuSeconds() - cpu;
        usage->residentKb = residentKb();
    }
    return ms;
}

double bareWindow(const QByteArray &url, int seconds, Usage *usage)
{
    mpv_handle *h = bareHandle("libmpv");
    double ms = -1;
    {
        // The inner block makes the window, and with it the render context, go before the handle:
        // mpv requires the render context to be freed ahead of mpv_terminate_destroy().
        BareWindow window(h);
        window.resize(playSize);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        QTest::qWait(200);
        QElapsedTimer timer;
        timer.start();
        window.clock = &timer;
        bareLoad(h, url);
        // Counterpart of engine.play() on the other side.
        mpv_set_property_string(h, MpvNames::pause, MpvNames::no);
        (void)QTest::qWaitFor(
            [&] {
                // Nothing else reads this handle's events, so the condition itself has to fetch
                // them; otherwise videoKnown would never be set.
                pumpBare(h, window);
                return window.firstVideoFrameNs >= 0;
            },
            30000);
        ms = window.firstVideoFrameNs / 1e6;
        if (usage) {
            const double cpu = cpuSeconds();
            QElapsedTimer play;
            play.start();
            // The short waits run the Qt event loop, in which the updates posted by mpv are
            // painted.
            while (play.elapsed() < seconds * 1000) {
                pumpBare(h, window);
                QTest::qWait(20);
            }
            usage->cpuSeconds = cpuSeconds() - cpu;
            usage->residentKb = residentKb();
        }
    }
    mpv_terminate_destroy(h);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the first Qt Quick window is made. It puts the app's view on the same
    // graphics API as the bare window.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    // mpv needs the C locale for numbers, and on Unix the application object takes the locale from
    // the environment, so this has to follow it.
    std::setlocale(LC_NUMERIC, "C");
    qputenv("QT_LOGGING_RULES", "*.debug=false");

    test::ScriptedServer server;
    const QString media = test::mediaDir() + QStringLiteral("/demo/master.m3u8");
    const QUrl url(server.baseUrl() + (QFile::exists(media) ? QStringLiteral("media/demo/master.m3u8")
                                                            : QStringLiteral("media/film/master.m3u8")));
    const QByteArray bareUrl = url.toString().toUtf8();

    const QStringList arguments = app.arguments();
    // A missing value reads as an empty string, which splits into one part and is refused like
    // "1920" or "0x720".
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--size")); at >= 0) {
        const QStringList wh = arguments.value(at + 1).split(u'x');
        const QSize size(wh.value(0).toInt(), wh.value(1).toInt());
        if (wh.size() != 2 || size.isEmpty()) {
            std::fputs("--size wants WIDTHxHEIGHT\n", stderr);
            return 2;
        }
        playSize = size;
    }
    // A child run: one player playing for the usage figures, in a process of its own.
    if (arguments.contains(QStringLiteral("--usage-engine")) || arguments.contains(QStringLiteral("--usage-bare"))) {
        Usage usage;
        if (arguments.contains(QStringLiteral("--usage-engine")))
            engineWindow(url, playSeconds, &usage);
        else
            bareWindow(bareUrl, playSeconds, &usage);
        std::printf("%.2f %ld\n", usage.cpuSeconds, usage.residentKb);
        return 0;
    }
    std::printf("play start of %s, %d rounds each, alternating\n", qPrintable(url.path()), rounds);

    std::vector<double> ours, bare, oursWindow, bareWin;
    // One start of each kind per round, so that a slow spell of the machine touches both players.
    for (int i = 0; i < rounds; ++i) {
        ours.push_back(engineHeadless(url));
        bare.push_back(bareHeadless(bareUrl));
        oursWindow.push_back(engineWindow(url, 0, nullptr));
        bareWin.push_back(bareWindow(bareUrl, 0, nullptr));
    }
    const double h1 = median(ours), h0 = median(bare), w1 = median(oursWindow), w0 = median(bareWin);
    std::printf("headless, load to playback start: engine %.1f ms, bare libmpv %.1f ms, ratio %.2f\n", h1, h0, h1 / h0);
    std::printf("window, load to first video frame: engine %.1f ms, bare libmpv %.1f ms, ratio %.2f\n", w1, w0, w1 / w0);

    // Passes the window size on, because the child is a new process and would otherwise fall back
    // to the default size.
    auto usageOf = [&](const QString &which) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {which, QStringLiteral("--size"),
                     QStringLiteral("%1x%2").arg(playSize.width()).arg(playSize.height())});
        child.waitForFinished(120000);
        // Only the last line counts, so earlier output of the child does no harm. Anything but two
        // fields leaves the figures at zero.
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
        Usage usage;
        if (fields.size() == 2) {
            usage.cpuSeconds = fields[0].toDouble();
            usage.residentKb = fields[1].toLong();
        }
        return usage;
    };
    const Usage oursUsage = usageOf(QStringLiteral("--usage-engine"));
    const Usage bareUsage = usageOf(QStringLiteral("--usage-bare"));
    // The percentage is of one core: 6 s of CPU time in 30 s of playing is 20 %, and several busy
    // threads can take it past 100 %.
    std::printf("playing %d s in a %dx%d window (each in its own process): engine %.1f s CPU (%.0f %%), RSS %ld MB; "
                "bare %.1f s CPU (%.0f %%), RSS %ld MB; CPU ratio %.2f\n",
                playSeconds, playSize.width(), playSize.height(), oursUsage.cpuSeconds, 100 * oursUsage.cpuSeconds / playSeconds,
                oursUsage.residentKb / 1024, bareUsage.cpuSeconds, 100 * bareUsage.cpuSeconds / playSeconds,
                bareUsage.residentKb / 1024, oursUsage.cpuSeconds / bareUsage.cpuSeconds);
    return 0;
}
