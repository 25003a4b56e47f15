// The baseline: a bare Qt Quick window of the app's size and colour, started
// the way the app starts, printing the same first-frame marker.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
import QtQuick.Window
Window { width: 1920; height: 1080; visible: true; visibility: Window.FullScreen; color: "#14161c" }
)");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [] {
            static bool first = true;
            if (!first)
                return;
            first = false;
            std::fputs("quenvia-marker first-frame\n", stderr);
            std::fflush(stderr);
        },
        Qt::QueuedConnection);
    return app.exec();
}
