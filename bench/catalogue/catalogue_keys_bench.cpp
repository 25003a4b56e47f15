// Key response of the catalogue tabs, in the app's own scene against the local
// peer, next to a bare scene laid out the same way with the same kinds of items
// (row titles, cards with a poster, a rating and a title; the baseline,
// measured in the same run): 200 Right presses along the rows and 50 Down
// presses through a home of 60 rows, each on a settled screen (the moves of the
// press before have ended) and timed from the key event to the swap of the
// first frame drawn after the focus moved. Then the resident memory after the
// first screen and after paging through every row of every catalogue tab, each
// row walked to its end.
//
// Needs a display:  scripts/with-xvfb.sh build/bench/catalogue/catalogue_keys_bench
#include "api/BaseApiClient.h"
#include "api/TlsTrust.h"
#include "components/Theme.h"
#include "shell/RemoteKeyMap.h"
#include "shell/StartupProbe.h"
#include "viewmodels/shell/AppViewModel.h"

#include "LocalPeer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <mutex>
#include <vector>

Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

namespace {

constexpr int walkIntervalMs = 40; // paging through the tabs, untimed
// A screen counts as settled once no frame was drawn for this long.
constexpr int settledMs = 150;
constexpr int extraHomeRows = 50;

void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
}

bool spinUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
    return true;
}

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    return quenvia::StartupProbe::findItem(item, name);
}

// Times key presses on one window: from the key event to the swap of the first frame synced after it.
class KeyClock
{
public:
    explicit KeyClock(QQuickWindow *window) : m_window(window)
    {
        m_clock.start();
        QObject::connect(window, &QQuickWindow::beforeSynchronizing, window,
                         [this] {
                             std::lock_guard lock(m_mutex);
                             ++m_syncs;
                             m_syncAt = m_clock.nsecsElapsed();
                         }, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
            std::lock_guard lock(m_mutex);
            m_swappedSync = m_syncs;
            m_swappedAt = m_clock.nsecsElapsed();
            m_swappedSyncAt = m_syncAt;
        }, Qt::DirectConnection);
    }

    // Waits until no frame was drawn for `settledMs` (at most a few seconds: a screen may animate on).
    void settle()
    {
        QElapsedTimer waited;
        waited.start();
        spinUntil([&] {
            std::lock_guard lock(m_mutex);
            return m_clock.nsecsElapsed() - std::max(m_swappedAt, m_settleFrom) > settledMs * 1'000'000LL ||
                   waited.elapsed() > 3000;
        }, 4000);
    }

    // Sends one press and release on a settled screen; true when the focus moved. `ms` gets the time
    // to its frame, `handledMs` the part spent handling the key on the GUI thread, `drawnMs` the
    // frame's sync, render and swap. Untimed presses (no `ms`) only wait `intervalMs`.
    bool press(int key, double *ms = nullptr, int intervalMs = walkIntervalMs, double *handledMs = nullptr,
               double *drawnMs = nullptr)
    {
        if (ms) {
            {
                std::lock_guard lock(m_mutex);
                m_settleFrom = m_clock.nsecsElapsed();
            }
            settle();
        }
        QQuickItem *before = m_window->activeFocusItem();
        const qint64 start = m_clock.nsecsElapsed();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &up);
        const bool moved = m_window->activeFocusItem() != before;
        if (handledMs)
            *handledMs = (m_clock.nsecsElapsed() - start) / 1e6;
        quint64 mark;
        {
            std::lock_guard lock(m_mutex);
            mark = m_syncs;
        }
        m_window->update();
        qint64 swappedAt = -1;
        qint64 syncAt = -1;
        spinUntil([&] {
            std::lock_guard lock(m_mutex);
            if (m_swappedSync <= mark)
                return false;
            swappedAt = m_swappedAt;
            syncAt = m_swappedSyncAt;
            return true;
        }, 2000);
        if (drawnMs)
            *drawnMs = swappedAt < 0 ? -1 : (swappedAt - syncAt) / 1e6;
        if (ms)
            *ms = swappedAt < 0 ? -1 : (swappedAt - start) / 1e6;
        if (!ms)
            spin(std::max(0, intervalMs - int((m_clock.nsecsElapsed() - start) / 1000000)));
        return moved;
    }

private:
    QQuickWindow *m_window;
    QElapsedTimer m_clock;
    std::mutex m_mutex;
    quint64 m_syncs = 0;
    quint64 m_swappedSync = 0;
    qint64 m_swappedAt = -1;
    qint64 m_syncAt = -1;
    qint64 m_swappedSyncAt = -1;
    qint64 m_settleFrom = 0;
};

struct Series
{
    std::vector<double> ms;
    std::vector<double> handledMs;
    std::vector<double> drawnMs;

    void add(double total, double handled, double drawn)
    {
        ms.push_back(total);
        handledMs.push_back(handled);
        drawnMs.push_back(drawn);
    }

    void report(const char *name, const Series &baseline) const
    {
        const auto stats = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return std::array<double, 3>{v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 95 / 100)], v.back()};
        };
        const auto app = stats(ms);
        const auto bare = stats(baseline.ms);
        const auto handled = stats(handledMs);
        const auto bareHandled = stats(baseline.handledMs);
        const auto drawn = stats(drawnMs);
        const auto bareDrawn = stats(baseline.drawnMs);
        std::printf("%s (%zu presses): median %.2f ms, p95 %.2f, worst %.2f | bare scene: median %.2f, p95 %.2f, "
                    "worst %.2f | median %.2fx the target 16 ms, worst %.2fx the target 50 ms, median %.2fx the bare "
                    "scene\n",
                    name, ms.size(), app[0], app[1], app[2], bare[0], bare[1], bare[2], app[0] / 16.0, app[2] / 50.0,
                    app[0] / bare[0]);
        std::printf("    of which handling the key on the GUI thread: median %.2f ms, worst %.2f | bare scene: median "
                    "%.2f, worst %.2f\n",
                    handled[0], handled[2], bareHandled[0], bareHandled[2]);
        std::printf("    of which syncing, rendering and swapping its frame: median %.2f ms, worst %.2f | bare "
                    "scene: median %.2f, worst %.2f\n",
                    drawn[0], drawn[2], bareDrawn[0], bareDrawn[2]);
    }
};

// `count` timed presses of `key` that move the focus. Where one does not, `turn` (untimed) gets the
// walk going again; it is told how many presses in a row have not moved.
Series walk(KeyClock &keys, Qt::Key key, int count, const std::function<void(int misses)> &turn)
{
    Series series;
    int guard = 0;
    int misses = 0;
    while (int(series.ms.size()) < count && ++guard < count * 20) {
        double ms = -1;
        double handled = -1;
        double drawn = -1;
        if (keys.press(key, &ms, walkIntervalMs, &handled, &drawn)) {
            series.add(ms, handled, drawn);
            misses = 0;
        } else {
            turn(++misses);
        }
    }
    return series;
}

// Right along the rows; at a row's end, Down to the next row (from the last, up to the tab bar and
// down into the first) and Left back to its start.
Series walkRight(KeyClock &keys, int count)
{
    return walk(keys, Qt::Key_Right, count, [&](int) {
        if (!keys.press(Qt::Key_Down, nullptr, walkIntervalMs)) {
            while (keys.press(Qt::Key_Up, nullptr, walkIntervalMs)) {}
            keys.press(Qt::Key_Down, nullptr, walkIntervalMs);
        }
        while (keys.press(Qt::Key_Left, nullptr, walkIntervalMs)) {}
    });
}

// Down through the rows; at the last row, a wait for a next page, and once none comes back up to the
// first row.
Series walkDown(KeyClock &keys, int count, const std::function<int()> &rows)
{
    return walk(keys, Qt::Key_Down, count, [&](int misses) {
        if (misses == 1) {
            spin(800);
            return;
        }
        for (int i = rows() - 1; i > 0; --i)
            keys.press(Qt::Key_Up, nullptr, walkIntervalMs);
    });
}

// The baseline: the home's layout and moves with the same kinds of items (a row title, poster cards
// with a platter, a picture, a rating badge, a shadow and a lit edge), pictures read from files.
const char *bareScene = R"(
import QtQuick
import QtQuick.Window
Window {
    id: window
    required property list<string> posters
    required property int rows
    width: 1920; height: 1080; visible: true; color: "#14161c"
    ListView {
        objectName: "rowList"
        anchors.fill: parent; anchors.topMargin: 120
        focus: true; clip: true; model: window.rows; cacheBuffer: 1400
        keyNavigationEnabled: true
        highlightRangeMode: ListView.ApplyRange; preferredHighlightBegin: 0; preferredHighlightEnd: height
        highlightMoveDuration: 250
        delegate: FocusScope {
            id: row
            required property int index
            width: ListView.view.width; height: 420
            Text {
                x: 80; width: parent.width - 160; height: 50
                text: "Row " + (row.index + 1) + ": films and series"
                color: "white"; font.pixelSize: 32; font.bold: true
                elide: Text.ElideRight
            }
            ListView {
                y: 60; width: parent.width; height: 325
                orientation: ListView.Horizontal; model: 13; spacing: 40; leftMargin: 80; rightMargin: 80
                focus: true; keyNavigationEnabled: true; cacheBuffer: 900
                highlightRangeMode: ListView.ApplyRange; preferredHighlightBegin: 80
                preferredHighlightEnd: width - 80; highlightMoveDuration: 200
                delegate: Item {
                    id: card
                    required property int index
                    width: 215; height: 325
                    focus: ListView.isCurrentItem
                    z: activeFocus ? 1 : 0
                    scale: activeFocus ? 1.08 : 1
                    Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
                    Rectangle {
                        anchors.fill: parent; anchors.topMargin: 16; anchors.leftMargin: 6; anchors.rightMargin: 6
                        anchors.bottomMargin: -12; radius: 18; color: "black"
                        opacity: card.activeFocus ? 0.45 : 0
                        Behavior on opacity { NumberAnimation { duration: 120 } }
                    }
                    Rectangle { anchors.fill: parent; radius: 12; color: "#2a2d36" }
                    Item {
                        anchors.fill: parent; clip: true
                        Text {
                            anchors.fill: parent; anchors.margins: 12
                            visible: poster.status !== Image.Ready
                            text: "Film " + card.index; color: "white"; font.pixelSize: 28
                            wrapMode: Text.Wrap; horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        Image {
                            id: poster
                            anchors.fill: parent; asynchronous: true; fillMode: Image.PreserveAspectCrop
                            sourceSize: Qt.size(215, 325)
                            source: window.posters[(row.index * 13 + card.index) % window.posters.length]
                        }
                        Rectangle {
                            x: 150; y: 20; width: 52; height: 36; radius: 8; color: "#e0000000"
                            Text { anchors.centerIn: parent; text: "7.8"; color: "white"; font.pixelSize: 22 }
                        }
                    }
                    Rectangle {
                        anchors.fill: parent; visible: card.activeFocus; radius: 12
                        color: "transparent"; border.color: "white"; border.width: 4
                    }
                }
            }
        }
    }
}
)";

const char *appScene = R"(
import QtQuick
import QtQuick.Window
import Quenvia
Window {
    id: window
    required property AppViewModel appViewModel
    width: 1920; height: 1080; visible: true; color: Theme.backgroundColor
    ContentView {
        objectName: "content"
        anchors.fill: parent
        focus: true
        appViewModel: window.appViewModel
    }
}
)";

QQuickWindow *load(QQmlApplicationEngine &engine, const char *qml, const QVariantMap &properties = {})
{
    if (!properties.isEmpty())
        engine.setInitialProperties(properties);
    engine.loadData(qml);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (window) {
        window->requestActivate();
        spinUntil([window] { return window->isExposed(); }, 5000);
        spin(500);
    }
    return window;
}

// The demo catalogue with `extra` more poster rows on the home, drawn in turn from its collections.
bool writeLongHome(const QString &from, const QString &to, int extra)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList({QStringLiteral("*.tsv")}, QDir::Files)) {
        if (!QFile::copy(from + u'/' + name, to + u'/' + name))
            return false;
    }
    QFile itemsets(to + QStringLiteral("/itemsets.tsv"));
    if (!itemsets.open(QIODevice::Append | QIODevice::Text))
        return false;
    const QStringList sources{QStringLiteral("now-watching"), QStringLiteral("new"), QStringLiteral("comedy"),
                              QStringLiteral("thrillers"), QStringLiteral("films-drama"), QStringLiteral("series-top"),
                              QStringLiteral("kids-best")};
    const QStringList layouts{QStringLiteral("verticalPoster"), QStringLiteral("horizontalPoster"),
                              QStringLiteral("verticalPosterBig")};
    for (int i = 0; i < extra; ++i) {
        const QString line = QStringLiteral("main\tmain-more-%1\tЕщё %1\tasset\tstatic\t%2\t%3\n")
                                 .arg(i + 1)
                                 .arg(layouts[i % layouts.size()], sources[i % sources.size()]);
        itemsets.write(line.toUtf8());
    }
    return true;
}

// Poster files of the generated media, as file addresses.
QStringList posterFiles(const QString &generated)
{
    QStringList files;
    const QString root = generated + QStringLiteral("/media/images/assets");
    for (const QString &folder : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = root + u'/' + folder + QStringLiteral("/poster_215x325.jpg");
        if (QFile::exists(path))
            files.append(QUrl::fromLocalFile(path).toString());
    }
    return files;
}

int rowCount(QQuickItem *view)
{
    QQuickItem *rows = findItem(view, QStringLiteral("rowList"));
    return rows ? rows->property("count").toInt() : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // A home of its own: nothing stored, nothing cached, nothing of the user's touched.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("quenvia"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quenvia"));
    quenvia::RemoteKeyMap keyMap;
    app.installEventFilter(&keyMap);
    quenvia::Theme::loadFonts(QStringLiteral(QUENVIA_FONT_DIR));
    const QString generated = QStringLiteral(QUENVIA_GENERATED);

    const QString fixtures = home.path() + QStringLiteral("/fixtures");
    if (!writeLongHome(QStringLiteral(QUENVIA_FIXTURES), fixtures, extraHomeRows)) {
        std::fputs("could not write the long home's fixtures\n", stderr);
        return 1;
    }
    const QStringList posters = posterFiles(generated);
    if (posters.isEmpty()) {
        std::fputs("no posters in the generated media\n", stderr);
        return 1;
    }
    const quenvia::bench::LocalPeer server(QStringLiteral(QUENVIA_DEVSERVER_PATH), generated,
                                            quenvia::bench::LocalPeer::ownPort(),
                                            {QStringLiteral("--fixtures"), fixtures});
    if (!server.started()) {
        std::fputs("devserver did not start\n", stderr);
        return 1;
    }
    quenvia::TlsTrust::shared()->addCaCertificatesFromFile(generated + QStringLiteral("/pki/ca.pem"));
    quenvia::BaseApiClient::setBaseUrl(server.baseUrl());

    // The baseline: the same layout, items and moves, without the app.
    Series bareRight, bareDown;
    const int bareRows = 10 + extraHomeRows;
    {
        QQmlApplicationEngine engine;
        QQuickWindow *window = load(engine, bareScene,
                                    {{QStringLiteral("posters"), posters}, {QStringLiteral("rows"), bareRows}});
        if (!window)
            return 1;
        spin(1500); // the first pictures
        KeyClock keys(window);
        keys.press(Qt::Key_Down);
        bareRight = walkRight(keys, 200);
        while (keys.press(Qt::Key_Up, nullptr, walkIntervalMs)) {}
        bareDown = walkDown(keys, 50, [bareRows] { return bareRows; });
    }

    quenvia::AppViewModel viewModel;
    viewModel.loadData();
    if (!spinUntil([&] { return viewModel.state() == quenvia::ViewModelStatus::Loaded; }, 15000)) {
        std::fputs("the start-up load did not finish\n", stderr);
        return 1;
    }
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({{QStringLiteral("appViewModel"), QVariant::fromValue(&viewModel)}});
    QQuickWindow *window = load(engine, appScene);
    QQuickItem *content = window ? findItem(window->contentItem(), QStringLiteral("content")) : nullptr;
    if (!content)
        return 1;
    QObject *controller = content->property("controller").value<QObject *>();
    QQuickItem *homeView = nullptr;
    if (!spinUntil([&] {
            homeView = findItem(content, QStringLiteral("homeView"));
            return homeView && rowCount(homeView) >= 3;
        }, 15000)) {
        std::fputs("the home rows did not come\n", stderr);
        return 1;
    }
    spin(2000); // the first pictures
    const double firstScreenMiB = residentMiB();

    KeyClock keys(window);
    keys.press(Qt::Key_Down); // the carousel
    keys.press(Qt::Key_Down); // the first poster row
    const Series appRight = walkRight(keys, 200);
    // Back to the carousel, then down through the rows.
    while (keys.press(Qt::Key_Up, nullptr, walkIntervalMs)) {
        if (window->activeFocusItem() && findItem(content, QStringLiteral("tabBar"))->hasActiveFocus())
            break;
    }
    keys.press(Qt::Key_Down, nullptr, walkIntervalMs);
    const int homeRows = rowCount(homeView);
    const Series appDown = walkDown(keys, 50, [&] { return rowCount(homeView); });
    const int homeRowsAfter = rowCount(homeView);

    // Every row of every catalogue tab, each walked to its end.
    QQuickItem *tabBar = findItem(content, QStringLiteral("tabBar"));
    int rowsWalked = 0;
    const QList<int> tabs = controller->property("tabs").value<QList<int>>();
    const std::vector<std::pair<int, QString>> catalogueTabs{
        {0, QStringLiteral("homeView")}, {1, QStringLiteral("moviesView")}, {2, QStringLiteral("serialsView")},
        {4, QStringLiteral("kidsView")}, {5, QStringLiteral("myView")}};
    for (const auto &[tab, name] : catalogueTabs) {
        if (!tabs.contains(tab))
            continue;
        controller->setProperty("selection", tab);
        QMetaObject::invokeMethod(tabBar, "focusSelected");
        QQuickItem *view = nullptr;
        spinUntil([&] {
            view = findItem(content, name);
            return view && view->property("viewModel").value<QObject *>() &&
                   view->property("viewModel").value<QObject *>()->property("status").toInt() == 2;
        }, 15000);
        spin(300);
        keys.press(Qt::Key_Down, nullptr, walkIntervalMs);
        for (int stuck = 0; stuck < 2;) {
            while (keys.press(Qt::Key_Right, nullptr, walkIntervalMs)) {}
            ++rowsWalked;
            if (keys.press(Qt::Key_Down, nullptr, walkIntervalMs)) {
                stuck = 0;
                continue;
            }
            spin(800);
            stuck += keys.press(Qt::Key_Down, nullptr, walkIntervalMs) ? 0 : 1;
        }
    }
    spin(2000);
    const double pagedMiB = residentMiB();

    if (appRight.ms.size() < 200 || appDown.ms.size() < 50 || bareRight.ms.empty() || bareDown.ms.empty()) {
        std::fprintf(stderr, "incomplete walk: %zu right, %zu down\n", appRight.ms.size(), appDown.ms.size());
        return 1;
    }
    std::printf("key event to the focused card's frame, each press on a settled screen (no frame for %d ms):\n",
                settledMs);
    appRight.report("  Right along the rows", bareRight);
    appDown.report("  Down through the home rows", bareDown);
    std::printf("home rows: %d at the start of the Down walk, %d after it\n", homeRows, homeRowsAfter);
    std::printf("resident memory: %.1f MiB after the first screen, %.1f MiB after paging %d rows of the catalogue "
                "tabs (%.2fx)\n",
                firstScreenMiB, pagedMiB, rowsWalked, pagedMiB / firstScreenMiB);
    return 0;
}
