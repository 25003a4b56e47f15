#include "viewmodels/shell/AppViewModel.h"
#include "shell/RemoteKeyMap.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <stdexcept>

Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

namespace {

// Answers the start-up load at once with what the test asks for.
class FixedLoader final : public quenvia::RootLoader
{
public:
    std::vector<quenvia::ProfileDto> profiles;
    bool tv = true;
    // The sections requests that fail before one succeeds.
    int sectionFailures = 0;
    int sectionRequests = 0;

    QCoro::Task<std::vector<quenvia::MainSectionDto>> getSections() override
    {
        ++sectionRequests;
        if (sectionFailures > 0) {
            --sectionFailures;
            throw std::runtime_error("sections failed");
        }
        std::vector<quenvia::MainSectionDto> sections(1);
        sections[0].uri = tv ? QStringLiteral("tv") : QStringLiteral("main");
        co_return sections;
    }
    bool isAuthorized() override { return !profiles.empty(); }
    QCoro::Task<std::vector<quenvia::ProfileDto>> getProfiles() override
    {
        std::vector<quenvia::ProfileDto> copy = profiles;
        co_return copy;
    }
    void logout() override {}
};

} // namespace

// Root view models in a chosen state, for the screens under test.
class Fixtures : public QObject
{
    Q_OBJECT
public:
    // Loaded with the named profiles ("*" before a name marks a child); no names: signed out.
    Q_INVOKABLE quenvia::AppViewModel *loadedViewModel(const QStringList &names)
    {
        auto loader = std::make_shared<FixedLoader>();
        m_lastLoader = loader;
        for (const QString &name : names) {
            const bool child = name.startsWith(QLatin1Char('*'));
            loader->profiles.push_back(quenvia::ProfileDto{QUuid::createUuid(), child ? name.mid(1) : name,
                                                           std::nullopt, child, std::nullopt, std::nullopt});
        }
        auto *viewModel = new quenvia::AppViewModel(loader, this);
        viewModel->loadData();
        return viewModel;
    }

    // Not loaded yet; its first sections request fails.
    Q_INVOKABLE quenvia::AppViewModel *failingViewModel(const QStringList &names)
    {
        auto loader = std::make_shared<FixedLoader>();
        loader->sectionFailures = 1;
        for (const QString &name : names)
            loader->profiles.push_back(quenvia::ProfileDto{QUuid::createUuid(), name, std::nullopt, false,
                                                           std::nullopt, std::nullopt});
        m_lastLoader = loader;
        return new quenvia::AppViewModel(loader, this);
    }

    // The sections requests of the last view model made here.
    Q_INVOKABLE int sectionRequests() const { return m_lastLoader ? m_lastLoader->sectionRequests : 0; }

private:
    std::shared_ptr<FixedLoader> m_lastLoader;
};

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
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
