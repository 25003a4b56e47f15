// The profile list, the PIN code screen and the start-up picker's PIN code,
// walked with the remote's keys against the demo back end over loopback HTTPS.
// Set QUENVIA_SHOTS_DIR to keep a picture of each screen.
#include "ApiTestSupport.h"
#include "TestKeychains.h"
#include "ScriptedServer.h"
#include "TestPaths.h"

#include "api/AccountApiClient.h"
#include "api/BaseApiClient.h"
#include "api/TlsTrust.h"
#include "storage/KeychainHelper.h"
#include "storage/TokenStore.h"
#include "shell/RemoteKeyMap.h"
#include "viewmodels/shell/AppViewModel.h"
#include "services/AppServices.h"
#include "viewmodels/shell/AppCalls.h"

#include <demo/DemoBackend.h>

#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

// What the tests ask of the back end and of the app's session.
class ProfilesPeer : public QObject
{
    Q_OBJECT
public:
    ProfilesPeer()
    {
        QStandardPaths::setTestModeEnabled(true);
    }

    // A start of the app signed in on the demo account as that profile, with
    // a fresh back end; the root view model is loaded (the picker's state).
    Q_INVOKABLE quenvia::AppViewModel *startAs(const QString &profileName)
    {
        m_server = std::make_unique<quenvia::test::ScriptedServer>(true);
        quenvia::test::useServices(*m_server);
        const auto pair = m_server->demo()->signIn(devserver::DemoBackend::kDemoPhone,
                                                   profileId(profileName).toStdString());
        quenvia::TokenStore::saveAuthInfo(QString::fromStdString(pair.accessToken),
                                           QString::fromStdString(pair.refreshToken));
        auto *viewModel = new quenvia::AppViewModel(quenvia::AppCalls::from(quenvia::AppServices::current()), this);
        viewModel->loadData();
        return viewModel;
    }
    Q_INVOKABLE QString profileId(const QString &name) const
    {
        return QString::fromStdString(m_server->demo()->profileIdOf(devserver::DemoBackend::kDemoPhone,
                                                                    name.toStdString()));
    }
    // The profile the stored token names.
    Q_INVOKABLE QString tokenProfileId() const
    {
        const auto id = quenvia::TokenStore::getProfileId();
        return id ? id->toString(QUuid::WithoutBraces) : QString();
    }
    // The profile's PIN code as the server has it, "" for none.
    Q_INVOKABLE QString serverPin(const QString &name) const
    {
        const auto profiles = QCoro::waitFor(quenvia::AccountApiClient().getProfiles());
        for (const auto &profile : profiles)
            if (profile.name == name)
                return profile.pinCode.value_or(QString());
        return QStringLiteral("no such profile");
    }
    Q_INVOKABLE int requests(const QString &method, const QString &path) const
    {
        return m_server->count(method.toStdString(), path.toStdString());
    }
    Q_INVOKABLE QString shotsDir() const { return qEnvironmentVariable("QUENVIA_SHOTS_DIR"); }

private:
    std::unique_ptr<quenvia::test::ScriptedServer> m_server;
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
        m_peer = std::make_unique<ProfilesPeer>();
        engine->rootContext()->setContextProperty(QStringLiteral("profilesPeer"), m_peer.get());
        qApp->installEventFilter(&m_keyMap);
    }

private:
    std::unique_ptr<ProfilesPeer> m_peer;
    quenvia::RemoteKeyMap m_keyMap;
};

QUICK_TEST_MAIN_WITH_SETUP(profiles, Setup)
#include "tst_profiles_qml.moc"
