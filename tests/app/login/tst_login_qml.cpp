// The sign-in screens inside the content root, against the demo back end over
// loopback HTTPS. Set QUENVIA_SHOTS_DIR to keep a picture of each screen.
#include "ApiTestSupport.h"
#include "TestKeychains.h"
#include "ScriptedServer.h"
#include "TestPaths.h"

#include "api/BaseApiClient.h"
#include "api/TlsTrust.h"
#include "storage/KeychainHelper.h"
#include "storage/TokenStore.h"
#include "shell/RemoteKeyMap.h"
#include "viewmodels/login/AuthPhoneCodeViewModel.h"
#include "viewmodels/shell/AppViewModel.h"
#include "services/AppServices.h"
#include "viewmodels/shell/AppCalls.h"

#include <demo/DemoBackend.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

// What the tests ask of the back end and of the app's session.
class LoginPeer : public QObject
{
    Q_OBJECT
public:
    LoginPeer()
    {
        QStandardPaths::setTestModeEnabled(true);
        quenvia::test::useServices(m_server);
    }

    // A first start: no stored pair, a root view model loaded against the back end.
    Q_INVOKABLE quenvia::AppViewModel *freshStart()
    {
        quenvia::KeychainHelper::standard().remove(quenvia::KeychainHelper::keychainService(),
                                                   quenvia::KeychainHelper::authAccount());
        quenvia::test::newRun();
        auto *viewModel = new quenvia::AppViewModel(quenvia::AppCalls::from(quenvia::AppServices::current()), this);
        viewModel->loadData();
        return viewModel;
    }
    Q_INVOKABLE bool approve(const QString &code)
    {
        return m_server.demo()->approveDeviceCode(code.toStdString());
    }
    Q_INVOKABLE QString phoneCode(const QString &phone)
    {
        const auto code = m_server.demo()->phoneCode(phone.toStdString());
        return code ? QString::fromStdString(*code) : QString();
    }
    Q_INVOKABLE bool signedIn() const { return quenvia::TokenStore::isAuthorized(); }
    Q_INVOKABLE int requests(const QString &method, const QString &path) const
    {
        return m_server.count(method.toStdString(), path.toStdString());
    }
    Q_INVOKABLE QString shotsDir() const { return qEnvironmentVariable("QUENVIA_SHOTS_DIR"); }

    // A key held down on the remote as the X server reports it: the press,
    // then every 40 ms (after 660 ms) a release and a press with one timestamp,
    // of which only every fourth pair is marked as a repeat, then the release.
    Q_INVOKABLE void holdKey(int key, int repeats)
    {
        QWindow *window = QGuiApplication::focusWindow();
        if (!window)
            return;
        static quint64 time = 1000000;
        time += 10000;
        const auto send = [window, key](QEvent::Type type, quint64 at, bool markedRepeat) {
            // The scan code and key symbol of the keyboard's Return key under X.
            QKeyEvent event(type, key, Qt::NoModifier, 36, 0xff0d, 0, QString(), markedRepeat);
            event.setTimestamp(at);
            QCoreApplication::sendEvent(window, &event);
        };
        send(QEvent::KeyPress, time, false);
        time += 660;
        for (int i = 0; i < repeats; ++i, time += 40) {
            send(QEvent::KeyRelease, time, i % 4 == 0);
            send(QEvent::KeyPress, time, i % 4 == 0);
        }
        send(QEvent::KeyRelease, time + 5, false);
    }

private:
    quenvia::test::ScriptedServer m_server{true};
};

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // A box whose keyring works (in the test's memory).
        quenvia::test::useWorkingKeychain();
        engine->addImportPath(QStringLiteral("qrc:/"));
        // Made here, once the application object exists.
        m_peer = std::make_unique<LoginPeer>();
        engine->rootContext()->setContextProperty(QStringLiteral("loginPeer"), m_peer.get());
        qApp->installEventFilter(&m_keyMap);
    }

private:
    std::unique_ptr<LoginPeer> m_peer;
    quenvia::RemoteKeyMap m_keyMap;
};

QUICK_TEST_MAIN_WITH_SETUP(login, Setup)
#include "tst_login_qml.moc"
