// The search tab inside the content root, against the demo back end over loopback HTTPS.
#include "DemoFixtures.h"
#include "DemoQuickSetup.h"

#include <QUrlQuery>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

class Fixtures : public quenvia::test::DemoFixtures
{
    Q_OBJECT
public:
    using DemoFixtures::DemoFixtures;

    // The searches that reached the server so far: all, those for one text, and the text of the last.
    Q_INVOKABLE int searches() const { return m_server.count("GET", "/v1/search"); }
    Q_INVOKABLE int searchesFor(const QString &text) const
    {
        const QStringList texts = searchTexts();
        return int(texts.count(text));
    }
    Q_INVOKABLE QString lastSearchText() const
    {
        const QStringList texts = searchTexts();
        return texts.isEmpty() ? QString() : texts.last();
    }

    // Where the tests save their screenshots (QUENVIA_SHOTS); none when unset.
    Q_INVOKABLE QString shotsFolder() const { return qEnvironmentVariable("QUENVIA_SHOTS"); }

private:
    QStringList searchTexts() const
    {
        QStringList texts;
        for (const auto &request : m_server.requests()) {
            if (request.path == "/v1/search")
                texts.append(QUrlQuery(QString::fromStdString(request.rawQuery))
                                 .queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded));
        }
        return texts;
    }
};

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine) { m_demo.engineAvailable(engine); }
    void cleanupTestCase() { m_demo.cleanup(); }

private:
    quenvia::test::DemoQuickSetup<Fixtures> m_demo;
};

QUICK_TEST_MAIN_WITH_SETUP(search, Setup)
#include "tst_search_qml.moc"
