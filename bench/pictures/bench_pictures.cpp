// Loads and paints 60 posters of the demo catalogue in a 12 × 5 grid of
// 128 × 180 frames, and measures the time until every picture is on screen
// and the resident memory after it, for:
//   bare  - Qt's own Image over Qt's network loader (no disk cache), the baseline;
//           without HTTP pipelining, which Qt's image loader asks for and the local
//           peer (like the picture loader) does not use: a pipelined request waits
//           there for the server's keep-alive time-out, which the baseline would
//           time instead of loading pictures;
//   cold  - ImageView through the picture loader with an empty disk cache;
//   warm  - ImageView with the disk cache the cold run filled (no request);
// and, in the same process, the grid torn down and shown again (memory should
// stay flat). Each run is a child process, so caches and memory start clean;
// runs alternate so that drift hits all alike; medians are printed. Not a test.

#include "ScriptedServer.h"
#include "TestPaths.h"
#include "api/TlsTrust.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>

// One executable plays two roles, which main() picks by its arguments. The parent owns the local
// server and a temporary cache directory, starts itself as a child for one mode at a time and
// waits for each before the next. The child shows the grid twice through show(), reads its
// resident memory after each, and hands five numbers back on one line of standard output. The
// parent picks them by position, so the child's printf and the parent's Sample change together.
// The modes keep their order because warm reads what cold has just left in the shared cache
// directory.
Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

namespace {

// An upper limit: posterPaths() returns fewer when fewer files are found, so the waiting code
// compares with the list's size instead.
constexpr int pictureCount = 60;
constexpr int runs = 5;

// Works on Linux only, where the kernel lists the figure in /proc; -1 stands for a file that
// cannot be opened or has no such line.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // For "VmRSS:   204800 kB", mid(6) drops the label, trimmed() the padding, and the first
        // field left is 204800.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The paths are relative, to be appended to the server's base address. Sorting the folders by name
// gives every child the same list, so the warm run asks for the addresses the cold run stored.
QStringList posterPaths()
{
    QStringList paths;
    const QString root = quenvia::test::mediaDir() + QStringLiteral("/images/assets");
    // Size is the outer loop, so the small posters of all folders come before any large one. With
    // 40 folders holding both sizes, the list is 40 small ones and then 20 large ones.
    for (const QString &size : {QStringLiteral("poster_215x325.jpg"), QStringLiteral("poster_430x650.jpg")}) {
        for (const QString &folder : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (paths.size() < pictureCount && QFile::exists(root + u'/' + folder + u'/' + size))
                paths.append(QStringLiteral("media/images/assets/") + folder + u'/' + size);
        }
    }
    return paths;
}

// A cell with a failed picture also counts as done, so one bad file cannot hold up the wait. Each
// cell has both kinds of picture, and the one not under test gets an empty address. The binding of
// `ready` reads each cell's `done`, so it is worked out again as cells finish.
const char *gridQml = R"(
import QtQuick
import Quenvia
Grid {
    id: grid
    required property list<string> urls
    required property bool bare
    readonly property int ready: {
        let n = 0
        for (let i = 0; i < cells.count; ++i) {
            const cell = cells.itemAt(i)
            if (cell && cell.done)
                ++n
        }
        return n
    }
    columns: 12
    spacing: 32
    Repeater {
        id: cells
        model: grid.urls
        Item {
            id: cell
            required property string modelData
            readonly property bool done: grid.bare ? plain.status === Image.Ready || plain.status === Image.Error
                                                   : view.loaded || view.failed
            width: 128
            height: 180
            Image {
                id: plain
                anchors.fill: parent
                visible: grid.bare
                asynchronous: true
                fillMode: Image.PreserveAspectCrop
                sourceSize: Qt.size(128, 180)
                source: grid.bare ? cell.modelData : ""
            }
            ImageView {
                id: view
                anchors.fill: parent
                visible: !grid.bare
                url: grid.bare ? "" : cell.modelData
            }
        }
    }
}
)";

// Qt's network loader for QML, with requests one after another on each connection.
class UnpipelinedManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    // Requests of every kind pass through this virtual method, so one override covers them all.
    // The request comes in const, hence the copy.
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *body) override
    {
        QNetworkRequest unpipelined(request);
        unpipelined.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, false);
        return QNetworkAccessManager::createRequest(op, unpipelined, body);
    }
};

// Holds no state, because the QML engine may call create() from more than one thread.
class UnpipelinedFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override { return new UnpipelinedManager(parent); }
};

// The defaults are what show() returns when the grid could not be created.
struct Shown
{
    qint64 ms = -1;
    int ready = 0;
};

// Builds the grid and waits until every cell is done and a frame with them was drawn.
Shown show(QQmlEngine &engine, QQuickWindow &window, const QStringList &urls, bool bare, QQuickItem **grid)
{
    // Started before the QML is compiled, so the time covers building the grid as well as loading
    // its pictures.
    QElapsedTimer clock;
    clock.start();
    QQmlComponent component(&engine);
    component.setData(gridQml, QUrl(QStringLiteral("qrc:/bench/Grid.qml")));
    // Both properties are declared required, so they have to be given at creation and not set
    // afterwards.
    QObject *object = component.createWithInitialProperties({{QStringLiteral("urls"), urls}, {QStringLiteral("bare"), bare}});
    if (!object) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return {};
    }
    *grid = qobject_cast<QQuickItem *>(object);
    (*grid)->setParentItem(window.contentItem());
    (*grid)->setPosition(QPointF(64, 32));
    // This loop and the one below share a single deadline of 60 s, counted from the start of the
    // clock. After a time-out `ready` is short of the list's size, which child() turns into a
    // failing exit code.
    while (clock.elapsed() < 60'000 && (*grid)->property("ready").toInt() < urls.size())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Listening starts only now, so a frame swapped before the last picture was done cannot end
    // the measurement. update() asks for a frame even if nothing in the scene changes any more.
    bool swapped = false;
    auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    window.update();
    while (!swapped && clock.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The lambda refers to a local variable and the window outlives this call, so the connection
    // must not stay.
    QObject::disconnect(connection);
    return Shown{clock.elapsed(), (*grid)->property("ready").toInt()};
}

int child(const QString &mode, const QString &base)
{
    const QString ca = quenvia::test::caCertificatePath();
    quenvia::TlsTrust::shared()->addCaCertificatesFromFile(ca);
    // Qt's own network loader takes its authorities from this default configuration, so it is set
    // before the first request.
    QSslConfiguration defaults = QSslConfiguration::defaultConfiguration();
    defaults.addCaCertificates(QSslCertificate::fromPath(ca));
    QSslConfiguration::setDefaultConfiguration(defaults);

    QStringList urls;
    for (const QString &path : posterPaths())
        urls.append(base + path);
    // The engine does not own the factory. Declared first, it is destroyed after the engine.
    UnpipelinedFactory unpipelined;
    QQmlEngine engine;
    engine.setNetworkAccessManagerFactory(&unpipelined);
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    window.resize(1920, 1080);
    window.setColor(Qt::black);
    window.show();
    const bool bare = mode == QLatin1String("bare");
    QQuickItem *grid = nullptr;
    const Shown first = show(engine, window, urls, bare, &grid);
    const qint64 rssFirst = residentKiB();
    delete grid;
    // Lets events queued by the teardown run before the grid is built again; a turn with nothing
    // pending returns at once.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const Shown again = show(engine, window, urls, bare, &grid);
    const qint64 rssAgain = residentKiB();
    std::printf("%lld %d %lld %lld %lld\n", first.ms, first.ready, again.ms, rssFirst, rssAgain);
    delete grid;
    return first.ready == urls.size() ? 0 : 1;
}

struct Sample
{
    qint64 ms, againMs, rss, rssAgain;
};

// Taken by value because it sorts. Five values give index 2, the middle one; an even count gives
// the upper of the two middle ones.
qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    // Four arguments with the program's name: the flag, the mode and the base address. Only the
    // child opens a window, so the parent makes do with a QCoreApplication.
    if (argc >= 4 && QByteArray(argv[1]) == "--child") {
        QGuiApplication app(argc, argv);
        QGuiApplication::setApplicationName(QStringLiteral("quenvia-bench"));
        return child(QString::fromLatin1(argv[2]), QString::fromLatin1(argv[3]));
    }
    QCoreApplication app(argc, argv);
    quenvia::test::ScriptedServer server;
    QTemporaryDir cache;
    std::map<QString, std::vector<Sample>> samples;
    const QStringList modes{QStringLiteral("bare"), QStringLiteral("cold"), QStringLiteral("warm")};
    for (int run = 0; run < runs; ++run) {
        for (const QString &mode : modes) {
            // Emptied before cold only: from the second round on, the directory still holds the
            // pictures of the round before.
            if (mode == QLatin1String("cold"))
                QDir(cache.path()).removeRecursively();
            QProcess process;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
            process.setProcessEnvironment(env);
            // The child's messages go straight to the console, which leaves its standard output to
            // the numbers alone.
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process.start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--child"), mode, server.baseUrl()});
            if (!process.waitForFinished(120'000) || process.exitCode() != 0) {
                std::fprintf(stderr, "%s run failed\n", qPrintable(mode));
                return 1;
            }
            const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
            // Field 1, the count of finished cells, is left out, since the exit code has already
            // vouched for it. "800 60 90 204800 206848" becomes 800, 90, 204800 and 206848.
            samples[mode].push_back(
                Sample{fields.value(0).toLongLong(), fields.value(2).toLongLong(), fields.value(3).toLongLong(),
                       fields.value(4).toLongLong()});
        }
    }
    std::printf("%d posters (12 x 5 grid of 128 x 180 frames), median of %d runs each\n", pictureCount, runs);
    std::printf("%-6s %10s %12s %12s %14s\n", "run", "shown ms", "RSS MiB", "again ms", "RSS again MiB");
    // Worked out ahead of the table because each row, the bare one included, is divided by it.
    const qint64 bareMs = median([&] {
        std::vector<qint64> v;
        for (const Sample &s : samples[QStringLiteral("bare")])
            v.push_back(s.ms);
        return v;
    }());
    for (const QString &mode : modes) {
        std::vector<qint64> ms, again, rss, rssAgain;
        for (const Sample &s : samples[mode]) {
            ms.push_back(s.ms);
            again.push_back(s.againMs);
            rss.push_back(s.rss);
            rssAgain.push_back(s.rssAgain);
        }
        std::printf("%-6s %10lld %12.1f %12lld %14.1f   time vs bare %.2f\n", qPrintable(mode), median(ms),
                    median(rss) / 1024.0, median(again), median(rssAgain) / 1024.0,
                    bareMs > 0 ? double(median(ms)) / double(bareMs) : 0.0);
    }
    return 0;
}
