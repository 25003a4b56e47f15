// Types a six-letter title word on the search tab's on-screen keyboard, one Return per letter as the
// remote does, against the demo back end, and measures for every key the time from the key press
// to the first frame that shows the rows of that text's answer. Next to it, in the same run, the
// bare search requests for the same texts through the API client (request, decoding, no screen).
// Rounds alternate so that drift hits both alike; prints median and worst of each and their ratio.
// Not a test: it never fails on timing.

#include "api/BaseApiClient.h"
#include "api/BearerTokenAdapter.h"
#include "api/HttpSession.h"
#include "api/SearchApiClient.h"
#include "api/TlsTrust.h"
#include "viewmodels/search/SearchViewModel.h"
#include "viewmodels/shell/NavigationCoordinator.h"
#include "viewmodels/shell/UserInfo.h"

#include "ScriptedServer.h"
#include "TestPaths.h"
#include <demo/DemoBackend.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <QCoroTask>

#include <algorithm>
#include <cstdio>
#include <vector>

Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

using namespace quenvia;

namespace {

constexpr int rounds = 15;
const QString word = QStringLiteral("гавань");

const char *screenQml = R"(
import QtQuick
import Quenvia
SearchView {
    width: 1920
    height: 960
    focus: true
}
)";

struct Stats
{
    double median = 0;
    double worst = 0;
};

Stats statsOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? Stats{} : Stats{values[values.size() / 2], values.back()};
}

// Runs the event loop until `done` or the time-out; false on time-out.
template<typename Done>
bool spin(Done done, int timeoutMs = 30'000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

class Screen
{
public:
    Screen(QQmlEngine &engine, QQuickWindow &window) : m_window(window)
    {
        QQmlComponent component(&engine);
        component.setData(screenQml, QUrl(QStringLiteral("qrc:/bench/Search.qml")));
        QObject *object = component.createWithInitialProperties(
            {{QStringLiteral("coordinator"), QVariant::fromValue(&m_coordinator)},
             {QStringLiteral("userInfo"), QVariant::fromValue(&m_userInfo)}});
        if (!object) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return;
        }
        m_view = qobject_cast<QQuickItem *>(object);
        m_view->setParentItem(window.contentItem());
        m_keyboard = m_view->property("keyboard").value<QQuickItem *>();
        m_viewModel = m_view->property("viewModel").value<SearchViewModel *>();
        m_keyboard->forceActiveFocus();
        QObject::connect(m_viewModel, &SearchViewModel::resultsShown, [this] {
            m_answered = true;
            m_answeredMs = double(m_clock.nsecsElapsed()) / 1e6;
        });
        QObject::connect(&window, &QQuickWindow::frameSwapped, [this] {
            if (m_answered)
                m_shown = true;
        });
    }
    ~Screen() { delete m_view; }

    bool ok() const { return m_view && m_keyboard && m_viewModel; }
    void clear() { m_viewModel->setQuery(QString()); }

    // Marks the letter's key, presses Return, and waits for the frame with its rows; the time in ms.
    double type(QChar letter)
    {
        const QStringList rows = m_keyboard->property("russianRows").toStringList();
        for (int row = 0; row < rows.size(); ++row) {
            const qsizetype column = rows.at(row).indexOf(letter);
            if (column >= 0) {
                m_keyboard->setProperty("row", row);
                m_keyboard->setProperty("column", int(column));
                break;
            }
        }
        m_answered = false;
        m_shown = false;
        m_clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(&m_window, &press);
        QCoreApplication::sendEvent(&m_window, &release);
        if (!spin([this] { return m_shown; }))
            return -1;
        return double(m_clock.nsecsElapsed()) / 1e6;
    }
    // For the last key: the time until its answer was in the rows' models (before any frame).
    double answeredMs() const { return m_answeredMs; }

    int cardsShown() const { return m_viewModel->assets()->count() + m_viewModel->persons()->count(); }

private:
    QQuickWindow &m_window;
    NavigationCoordinator m_coordinator;
    UserInfo m_userInfo;
    QQuickItem *m_view = nullptr;
    QQuickItem *m_keyboard = nullptr;
    SearchViewModel *m_viewModel = nullptr;
    QElapsedTimer m_clock;
    double m_answeredMs = 0;
    bool m_answered = false;
    bool m_shown = false;
};

QCoro::Task<double> bareSearch(QString text)
{
    QElapsedTimer clock;
    clock.start();
    const auto page = co_await SearchApiClient().search(text, std::nullopt, 0, 40);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    co_return page.items.empty() ? -1 : ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("quenvia-bench"));
    test::ScriptedServer server(true);
    const std::string token = server.demo()->anonymousTokens().accessToken;
    TlsTrust::shared()->addCaCertificatesFromFile(test::caCertificatePath());
    BaseApiClient::setBaseUrl(server.baseUrl());
    HttpSession::shared().setInterceptor(std::make_shared<BearerTokenAdapter>(
        [token] { return std::optional<QString>(QString::fromStdString(token)); }));

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    window.resize(1920, 960);
    window.show();
    Screen screen(engine, window);
    if (!screen.ok())
        return 1;
    spin([&] { return window.isExposed(); });

    std::vector<double> onScreen;
    std::vector<double> inModels;
    std::vector<double> bare;
    // The first round warms up connections, TLS sessions, the QML caches and the pictures' loader.
    for (int round = 0; round <= rounds; ++round) {
        std::vector<double> typed;
        std::vector<double> answered;
        std::vector<double> requested;
        screen.clear();
        for (qsizetype i = 0; i < word.size(); ++i) {
            typed.push_back(screen.type(word.at(i)));
            answered.push_back(screen.answeredMs());
            if (typed.back() < 0 || screen.cardsShown() == 0) {
                std::fprintf(stderr, "no rows for \"%s\"\n", qPrintable(word.left(i + 1)));
                return 1;
            }
        }
        for (qsizetype i = 0; i < word.size(); ++i) {
            requested.push_back(QCoro::waitFor(bareSearch(word.left(i + 1))));
            if (requested.back() < 0) {
                std::fprintf(stderr, "no hits for \"%s\"\n", qPrintable(word.left(i + 1)));
                return 1;
            }
        }
        if (round == 0)
            continue;
        onScreen.insert(onScreen.end(), typed.begin(), typed.end());
        inModels.insert(inModels.end(), answered.begin(), answered.end());
        bare.insert(bare.end(), requested.begin(), requested.end());
    }

    const Stats ui = statsOf(onScreen);
    const Stats api = statsOf(bare);
    const Stats models = statsOf(inModels);
    std::printf("typing \"%s\" (one search per letter), %d rounds, %zu keys\n", qPrintable(word), rounds,
                onScreen.size());
    std::printf("key -> rows on screen:  median %7.2f ms  worst %7.2f ms\n", ui.median, ui.worst);
    std::printf("  of which key -> rows in the models (no frame yet): median %7.2f ms  worst %7.2f ms\n",
                models.median, models.worst);
    std::printf("bare search request:    median %7.2f ms  worst %7.2f ms\n", api.median, api.worst);
    std::printf("ratio of medians %.2f, of worsts %.2f\n", ui.median / api.median, ui.worst / api.worst);
    return 0;
}
