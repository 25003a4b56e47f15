#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <clocale>

int main(int argc, char *argv[])
{
    // libmpv renders through OpenGL inside the scene graph.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("quenvia"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quenvia"));
    std::setlocale(LC_NUMERIC, "C");

    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Quenvia/Main.qml")));
    return app.exec();
}
