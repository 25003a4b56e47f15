#include "TestKeychains.h"
#include "viewmodels/shell/AppViewModel.h"
#include "viewmodels/shell/UserInfo.h"
#include "shell/RemoteKeyMap.h"

#include "FakeAppCalls.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <stdexcept>

Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

namespace {

using FixedLoader = quenvia::test::FakeAppCalls;

// Answers the start-up load at once, with the TV section, as signed in when there are profiles.
std::shared_ptr<FixedLoader> fixedLoader(const QStringList &names, bool child)
{
    auto loader = std::make_shared<FixedLoader>();
    loader->sectionUris = {QStringLiteral("tv")};
    loader->delay = {};
    for (const QString &name : names) {
        const bool isChild = child && name.startsWith(QLatin1Char('*'));
        loader->profiles.push_back(quenvia::ProfileDto{QUuid::createUuid(), isChild ? name.mid(1) : name,
                                                       std::nullopt, isChild, std::nullopt, std::nullopt});
    }
    loader->authorized = !loader->profiles.empty();
    return loader;
}

} // namespace

// Root view models in a chosen state, for the screens under test.
class Fixtures : public QObject
{
    Q_OBJECT
public:
    // Loaded with the named profiles ("*" before a name marks a child); no names: signed out.
    Q_INVOKABLE quenvia::AppViewModel *loadedViewModel(const QStringList &names)
    {
        auto loader = fixedLoader(names, true);
        m_lastLoader = loader;
        auto *viewModel = new quenvia::AppViewModel(quenvia::test::appCalls(loader), this);
        viewModel->loadData();
        return viewModel;
    }

    // Not loaded yet; its first sections request fails.
    Q_INVOKABLE quenvia::AppViewModel *failingViewModel(const QStringList &names)
    {
        auto loader = fixedLoader(names, false);
        loader->failFirstSections = 1;
        m_lastLoader = loader;
        return new quenvia::AppViewModel(quenvia::test::appCalls(loader), this);
    }

    // Switches the current user to a child's profile, as the profile list does.
    Q_INVOKABLE void switchToChild(quenvia::UserInfo *userInfo, const QString &name)
    {
        userInfo->setProfile(quenvia::ProfileModel(QUuid::createUuid(), name, std::nullopt, true, std::nullopt,
                                                   std::nullopt, false));
    }

    // A keyring that cannot keep the sign-in beyond the run (locked or absent), and back to one that works.
    Q_INVOKABLE void useForgettingKeychain()
    {
        auto store = std::make_shared<quenvia::test::RefusingKeychain>();
        store->refuses = false;
        store->lasting = false;
        quenvia::TokenStore::useKeychain(std::move(store));
    }
    Q_INVOKABLE void useWorkingKeychain() { quenvia::test::useWorkingKeychain(); }

    // The sections requests of the last view model made here.
    Q_INVOKABLE int sectionRequests() const { return m_lastLoader ? m_lastLoader->sectionCalls : 0; }

private:
    std::shared_ptr<FixedLoader> m_lastLoader;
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
        engine->rootContext()->setContextProperty(QStringLiteral("fixtures"), &m_fixtures);
        qApp->installEventFilter(&m_keyMap);
    }

private:
    Fixtures m_fixtures;
    quenvia::RemoteKeyMap m_keyMap;
};

QUICK_TEST_MAIN_WITH_SETUP(shell, Setup)
#include "tst_shell_qml.moc"
