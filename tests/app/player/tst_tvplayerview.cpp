// The live player screen with the real engine against the demo back end, under X with OpenGL: the
// channel plays with its programme bar, Right switches, a subscription channel says so, and the
// inactivity stop covers the picture with its continue button.
#include "ApiTestSupport.h"
#include "constants/PlayerConst.h"
#include "platform/media/PlaybackEngine.h"
#include "viewmodels/player/TVPlayerViewModel.h"
#include "viewmodels/shell/NavigationCoordinator.h"
#include "viewmodels/shell/UserInfo.h"

#include <demo/DemoBackend.h>
#include <demo/LiveTv.h>

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQmlEngine>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <clocale>
#include <memory>

Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

using namespace quenvia;
using namespace quenvia::test;

namespace {

void keep(QQuickView &view, const QString &name)
{
    const QString dir = qEnvironmentVariable("QUENVIA_SHOTS_DIR");
    if (!dir.isEmpty() && QDir().mkpath(dir))
        view.grabWindow().save(dir + QLatin1Char('/') + name);
}

QQuickItem *child(QQuickView &view, const char *name)
{
    return view.rootObject()->findChild<QQuickItem *>(QLatin1String(name));
}

} // namespace

class TestTVPlayerView : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScriptedServer> m_server;

private Q_SLOTS:
    void initTestCase()
    {
        m_server = std::make_unique<ScriptedServer>(true);
        qputenv("QUENVIA_CA_BUNDLE", caCertificatePath().toUtf8());
        const QString token = QString::fromStdString(m_server->demo()->anonymousTokens().accessToken);
        QVERIFY(useServer(*m_server, [token] { return std::optional<QString>(token); }));
    }

    void watchSwitchAndStop()
    {
        const auto &channels = m_server->demo()->liveTv().channels();
        NavigationCoordinator coordinator;
        UserInfo userInfo;
        QQuickView view;
        view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
        view.setInitialProperties({{"coordinator", QVariant::fromValue(&coordinator)},
                                   {"userInfo", QVariant::fromValue(&userInfo)},
                                   {"channelId", QString::fromStdString(channels.at(0).id)}});
        view.setSource(QUrl(QStringLiteral("qrc:/Quenvia/player/TVPlayerView.qml")));
        QCOMPARE(view.status(), QQuickView::Ready);
        view.resize(1920, 1080);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.requestActivate();

        QObject *viewModel = view.rootObject()->findChild<QObject *>(QStringLiteral("tvPlayerViewModel"));
        QVERIFY(viewModel);
        auto *engine = viewModel->property("engine").value<PlaybackEngine *>();
        QVERIFY(engine);
        QQuickItem *bar = child(view, "programBar");
        QQuickItem *core = child(view, "tvPlayerCore");

        // The live video with its bar.
        QTRY_VERIFY_WITH_TIMEOUT(engine->isLoaded(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(engine->currentTime() > 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 5000);
        // Drawing may trail the decoder's clock on a loaded machine (software OpenGL, sanitizers).
        QTRY_VERIFY_WITH_TIMEOUT(core->property("framesRendered").toInt() > 5, 5000);
        // The channel's logo comes through the app's picture loader, which trusts the app's authorities.
        QQuickItem *logo = child(view, "programLogo");
        QVERIFY(logo);
        QTRY_VERIFY_WITH_TIMEOUT(logo->property("loaded").toBool(), 10000);
        QVERIFY(logo->isVisible());
        keep(view, QStringLiteral("tv-live-with-bar.png"));

        // Ten ticks later the bar has gone.
        for (int i = 0; i < 10; ++i)
            QMetaObject::invokeMethod(viewModel, "tick");
        QVERIFY(!bar->isVisible());

        // Right: the next channel, with its bar.
        const QString first = viewModel->property("channelId").toString();
        view.rootObject()->forceActiveFocus();
        QTest::keyClick(&view, Qt::Key_Right);
        QTRY_COMPARE(viewModel->property("channelId").toString(), QString::fromStdString(channels.at(1).id));
        QVERIFY(viewModel->property("channelId").toString() != first);
        QTRY_VERIFY_WITH_TIMEOUT(engine->isLoaded() && engine->currentTime() > 0.5, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 5000);
        keep(view, QStringLiteral("tv-next-channel.png"));

        // On to the subscription channel: no rights; the channel before goes on playing under the answer's
        // text, which goes after a few ticks.
        int premium = -1;
        for (size_t i = 0; i < channels.size(); ++i)
            if (channels[i].premium) {
                premium = int(i);
                break;
            }
        QVERIFY(premium > 1);
        for (int i = 1; i < premium; ++i) {
            QTRY_VERIFY_WITH_TIMEOUT(engine->isLoaded(), 20000);
            QTest::keyClick(&view, Qt::Key_Right);
            QTRY_COMPARE(viewModel->property("channelId").toString(), QString::fromStdString(channels.at(i + 1).id));
        }
        QTRY_COMPARE(viewModel->property("errorMessage").toString(), QStringLiteral("Канал доступен по подписке"));
        QVERIFY(engine->isLoaded());
        QVERIFY(child(view, "tvPlayerError")->isVisible());
        const double playing = engine->currentTime();
        QTRY_VERIFY_WITH_TIMEOUT(engine->currentTime() > playing + 0.5, 10000);
        QTest::qWait(300);
        keep(view, QStringLiteral("tv-subscription-channel.png"));
        for (int i = 0; i < TVPlayerViewModel::noticeTicks; ++i)
            QMetaObject::invokeMethod(viewModel, "tick");
        QVERIFY(viewModel->property("errorMessage").toString().isEmpty());
        QVERIFY(!child(view, "tvPlayerError")->isVisible());
        QVERIFY(engine->isLoaded());

        // Back to a free channel, then the inactivity stop.
        QTest::keyClick(&view, Qt::Key_Left);
        QTRY_VERIFY_WITH_TIMEOUT(engine->isLoaded(), 20000);
        QTRY_VERIFY(viewModel->property("errorMessage").toString().isEmpty());
        for (int i = 0; i < PlayerConst::maxNonActiveWatchTime; ++i)
            QMetaObject::invokeMethod(viewModel, "tick");
        QVERIFY(viewModel->property("isStoppedForInactivity").toBool());
        QVERIFY(!engine->hasItem());
        QQuickItem *button = child(view, "continueWatchBtn");
        QTRY_VERIFY(button->hasActiveFocus());
        QTest::qWait(300);
        keep(view, QStringLiteral("tv-inactivity.png"));

        // "Продолжить смотреть" plays the channel watched again.
        const QString watched = viewModel->property("channelId").toString();
        QTest::keyClick(&view, Qt::Key_Return);
        QTRY_VERIFY(!viewModel->property("isStoppedForInactivity").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(engine->isLoaded(), 20000);
        QCOMPARE(viewModel->property("channelId").toString(), watched);
    }
};

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    TestTVPlayerView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tvplayerview.moc"
