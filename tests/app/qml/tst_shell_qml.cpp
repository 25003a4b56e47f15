#include "shell/AppViewModel.h"
#include "shell/RemoteKeyMap.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

namespace {

// Answers the start-up load at once with what the test asks for.
class FixedLoader final : public quenvia::RootLoader
{
public:
    std::vector<quenvia::ProfileDto> profiles;
    bool tv = true;

    QCoro::Task<std::vector<quenvia::MainSectionDto>> getSections() override
    {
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
        for (const QString &name : names) {
            const bool child = name.startsWith(QLatin1Char('*'));
            loader->profiles.push_back(quenvia::ProfileDto{QUuid::createUuid(), child ? name.mid(1) : name,
                                                           std::nullopt, child, std::nullopt, std::nullopt});
        }
        auto *viewModel = new quenvia::AppViewModel(loader, this);
        viewModel->loadData();
        return viewModel;
    }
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
