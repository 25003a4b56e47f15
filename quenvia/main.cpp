#include "api/TlsTrust.h"
#include "components/Theme.h"
#include "platform/media/MpvLibrary.h"
#include "platform/signin/UnavailableSignInProvider.h"
#include "platform/store/UnavailableAppStore.h"
#include "services/AppServices.h"
#include "storage/AppSettings.h"
#include "shell/QuitOnSignal.h"
#include "shell/RemoteKeyMap.h"
#include "shell/ShaderDiskCache.h"
#include "shell/StartupProbe.h"
#include "viewmodels/player/VODPlayerProgressReporter.h"
#include "viewmodels/player/VODPlayerViewModel.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <clocale>
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char *argv[])
{
#ifdef __GLIBC__
    // Before any thread: every playback's decoder threads would each take an allocator arena of their
    // own and scatter what stays alive over them, so the resident size grew with every play/back cycle
    // (by some 45 MiB over 20 cycles even with the freed memory handed back). Two arenas keep it flat.
    mallopt(M_ARENA_MAX, 2);
#endif
    // Before any window: the driver reads it when its first context is made.
    quenvia::turnOffShaderDiskCacheWithoutRoom();
    // libmpv renders through OpenGL inside the scene graph: choose it before the first window.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("quenvia"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quenvia"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUENVIA_APP_VERSION));
    // A box stopping the app still gets the player's position saved.
    const quenvia::QuitOnSignal quitOnSignal;
    // libmpv refuses to start under any other numeric locale.
    if (!std::setlocale(LC_NUMERIC, "C"))
        std::fputs("Could not set LC_NUMERIC to C; video will not play\n", stderr);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption markers(QStringLiteral("startup-markers"),
                                     QStringLiteral("Print a line when the first frame and the first screen are shown."));
    const QCommandLineOption grab(QStringLiteral("grab"),
                                  QStringLiteral("Save each root screen (picker, content) as a PNG in <folder>."),
                                  QStringLiteral("folder"));
    const QCommandLineOption windowed(QStringLiteral("windowed"), QStringLiteral("A 1920 × 1080 window, not full screen."));
    const QCommandLineOption gallery(QStringLiteral("gallery"),
                                     QStringLiteral("Show every shared component, with pictures from the API's media."));
    parser.addOptions({markers, grab, windowed, gallery});
    parser.process(app);

    // The composition root: what every view model runs on. Nothing here touches the network or the
    // keychain; the token pair is read on first use.
    quenvia::AppServices given;
    // The platform sign-in presents from a visible window.
    given.signIn = std::make_shared<quenvia::UnavailableSignInProvider>([] {
        const auto windows = QGuiApplication::topLevelWindows();
        return std::any_of(windows.begin(), windows.end(), [](const QWindow *window) { return window->isVisible(); });
    });
    given.store = std::make_shared<quenvia::UnavailableAppStore>();
    quenvia::AppServices services = quenvia::AppServices::make(std::move(given));
    // The CA files are read beside the first frame, not in the way of the first request.
    services.trust->prepare();
    quenvia::AppServices::use(std::move(services));

    quenvia::RemoteKeyMap keyMap;
    app.installEventFilter(&keyMap);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    if (parser.isSet(gallery)) {
        quenvia::Theme::loadFonts(QStringLiteral(QUENVIA_FONT_DIR));
        engine.setInitialProperties({{QStringLiteral("fullScreen"), !parser.isSet(windowed)},
                                     {QStringLiteral("mediaBase"), quenvia::AppSettings::quenviaBaseUrl() + u'/'}});
        engine.load(QUrl(QStringLiteral("qrc:/Quenvia/components/GalleryWindow.qml")));
        auto *galleryWindow =
            engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        if (!galleryWindow)
            return 1;
        galleryWindow->requestActivate();
        return app.exec();
    }
    engine.setInitialProperties({{QStringLiteral("fullScreen"), !parser.isSet(windowed)}});
    engine.load(QUrl(QStringLiteral("qrc:/Quenvia/Main.qml")));
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;

    // Without a window manager (a bare X server) nothing else gives the window the keyboard.
    window->requestActivate();

    // The first frame is the bare background; the fonts and the screens come after it.
    quenvia::StartupProbe probe(window, parser.isSet(markers), parser.value(grab));
    QObject::connect(&probe, &quenvia::StartupProbe::firstFrameShown, window, [window] {
        quenvia::Theme::loadFonts(QStringLiteral(QUENVIA_FONT_DIR));
        window->setProperty("started", true);
        // The player's library once the first screen had its turn, so that a first play need not wait.
        QTimer::singleShot(3000, [] { quenvia::MpvLibrary::preload(); });
    });
    const int status = app.exec();
    // A player saved its position as the event loop ended; the request gets a moment to go out.
    quenvia::VODPlayerProgressReporter::drain(std::chrono::seconds(3));
    return status;
}
