/*
 * Tests AppSettings and FileService on real JSON files. The main function first points the
 * configuration and data folders at a temporary directory, then sets the names from which the
 * settings path is built; init removes the settings file and the certificate variable before each
 * test. Tests write through the classes or put raw bytes on disk, then read back through the other
 * way, so both the values and the form of the file are covered. FileService is also tried on paths
 * of its own, including damaged files.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "storage/AppSettings.h"
#include "storage/FileService.h"

using namespace quenvia;

namespace {

QTemporaryDir *home = nullptr;

// The folder and the file name repeat the organisation and application names set in main, so they
// have to change together.
QString settingsFile()
{
    // Where QSettings keeps the user's file (the test folders in QStandardPaths' test mode).
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/QuenviaTest/tst_appsettings.json");
}

// Opening a file for writing does not create its folder, so the missing parents are made first.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A missing file, text that is not JSON and a JSON array all give an empty object, so an empty
// result does not tell them apart.
QJsonObject readJsonFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Works out the expected fallback from the address built into the program. At most one trailing
// slash is cut; without one, chop(0) leaves the text as it is.
QString apiOrigin()
{
    QString url = QStringLiteral(QUENVIA_API_BASE_URL);
    url.chop(url.endsWith(QLatin1Char('/')) ? 1 : 0);
    return url;
}

} // namespace

class TstAppSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QFile::remove(settingsFile());
        // The variable takes precedence over the settings file and lives as long as the process,
        // so one left by an earlier test would change the result of the next.
        qunsetenv(AppSettings::caBundleEnvironmentVariable);
    }

    // An unset key reads as no value, and just the base URL getter replaces that with the built-in
    // origin, without a trailing slash.
    void baseUrlFallsBackToTheApiOrigin()
    {
        QCOMPARE(AppSettings::string(QLatin1String(AppSettings::quenviaBaseUrlKey)), std::nullopt);
        QCOMPARE(AppSettings::quenviaBaseUrl(), apiOrigin());
        QVERIFY(!AppSettings::quenviaBaseUrl().endsWith(QLatin1Char('/')));
    }

    // A value counts as text when it was stored as text. QVariant could turn 42 into "42", or a
    // list of one string into that string, but neither may pass for an address, so these rows fall
    // back to the origin.
    void baseUrlOfTheWrongTypeReadsAsNothing_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::newRow("text") << QVariant(QStringLiteral("https://other.example:9443"))
                              << std::optional<QString>(QStringLiteral("https://other.example:9443"));
        QTest::newRow("number") << QVariant(42) << std::optional<QString>();
        QTest::newRow("boolean") << QVariant(true) << std::optional<QString>();
        QTest::newRow("list") << QVariant(QStringList{QStringLiteral("https://a.example")}) << std::optional<QString>();
    }
    void baseUrlOfTheWrongTypeReadsAsNothing()
    {
        QFETCH(QVariant, stored);
        QFETCH(std::optional<QString>, text);
        AppSettings::set(stored, QLatin1String(AppSettings::quenviaBaseUrlKey));
        QCOMPARE(AppSettings::string(QLatin1String(AppSettings::quenviaBaseUrlKey)), text);
        QCOMPARE(AppSettings::quenviaBaseUrl(), text.value_or(apiOrigin()));
    }

    // The file is read directly to see the JSON types: 42 must be a number and not the text "42",
    // and a list with one element must stay an array. The checks by type when reading depend on
    // this.
    void typesSurviveInTheFile()
    {
        AppSettings::set(42, QStringLiteral("number"));
        AppSettings::setFavorites({QStringLiteral("one")});
        const QJsonObject file = readJsonFile(settingsFile());
        QVERIFY(file.value(QStringLiteral("number")).isDouble());
        QCOMPARE(file.value(QStringLiteral("favorites")).toArray().size(), 1);
    }

    // The leftover of a settings write killed before its commit is gone once the file is next opened.
    void staleSaveFileIsRemoved()
    {
        // The leftover has the settings file's name followed by a dot and six characters, the
        // pattern Qt uses for the temporary file of a safe write.
        const QString stale = settingsFile() + QStringLiteral(".Zq81mT");
        writeFile(stale, "{\"quenvia");
        QFile file(stale);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The file is dated back an hour so that it looks abandoned. Its time can be set just
        // while it is open.
        QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
        file.close();
        // Constructing the service is enough to remove the leftover; nothing is read or written
        // through it.
        FileService service(settingsFile());
        QVERIFY(!QFile::exists(stale));
    }

    void handWrittenFileIsRead()
    {
        // The file mixes good and unsuitable values, so one wrong entry must not spoil its
        // neighbours: the base URL is a number and reads as nothing, while the certificate path
        // beside it is still found.
        writeFile(settingsFile(), R"({"quenviaBaseUrl": 7, "quenviaCaBundle": "/etc/quenvia/ca.pem",
                                      "favorites": ["a", "b"], "count": 3, "mixed": ["a", 1]})");
        QCOMPARE(AppSettings::string(QLatin1String(AppSettings::quenviaBaseUrlKey)), std::nullopt);
        QCOMPARE(AppSettings::caBundlePath(), QStringLiteral("/etc/quenvia/ca.pem"));
        QCOMPARE(AppSettings::favorites(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
        // One number among the texts makes the whole list unreadable as an array; it is not
        // shortened to the elements that fit.
        QCOMPARE(AppSettings::array(QStringLiteral("mixed")), std::nullopt);
        QCOMPARE(AppSettings::value<int>(QStringLiteral("count")), std::optional<int>(3));
        // The same stored 3 reads as an int but is not converted when text is asked for.
        QCOMPARE(AppSettings::value<QString>(QStringLiteral("count")), std::nullopt);
    }

    void damagedFileReadsAsEmpty_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not json") << QByteArray("quenviaBaseUrl=https://x.example\n");
        QTest::newRow("array") << QByteArray(R"(["quenviaBaseUrl"])");
        // The length is passed because the bytes contain a zero, where a plain C string would end.
        QTest::newRow("binary") << QByteArray("\xff\xfe\x00\x01", 4);
    }
    // The array row is valid JSON, but settings need an object at the top, so it counts as damaged
    // too. Each getter then returns what it returns for an unset key.
    void damagedFileReadsAsEmpty()
    {
        QFETCH(QByteArray, bytes);
        writeFile(settingsFile(), bytes);
        QCOMPARE(AppSettings::string(QLatin1String(AppSettings::quenviaBaseUrlKey)), std::nullopt);
        QCOMPARE(AppSettings::quenviaBaseUrl(), apiOrigin());
        QCOMPARE(AppSettings::favorites(), QStringList());
        QCOMPARE(AppSettings::caBundlePath(), QString());
    }

    void favoritesDefaultToEmpty()
    {
        QCOMPARE(AppSettings::favorites(), QStringList());
        AppSettings::setFavorites({QStringLiteral("x"), QStringLiteral("y")});
        QCOMPARE(AppSettings::favorites(), QStringList({QStringLiteral("x"), QStringLiteral("y")}));
        // A list stored as empty reads the same as one that was not stored at all.
        AppSettings::setFavorites({});
        QCOMPARE(AppSettings::favorites(), QStringList());
    }

    // Goes through the order of precedence step by step: nothing set gives an empty path, then the
    // settings value counts, then the environment overrides it.
    void caBundleEnvironmentWins()
    {
        QCOMPARE(AppSettings::caBundlePath(), QString());
        AppSettings::set(QStringLiteral("/from/settings.pem"), QLatin1String(AppSettings::caBundleKey));
        QCOMPARE(AppSettings::caBundlePath(), QStringLiteral("/from/settings.pem"));
        qputenv(AppSettings::caBundleEnvironmentVariable, "/from/environment.pem");
        QCOMPARE(AppSettings::caBundlePath(), QStringLiteral("/from/environment.pem"));
        // A variable that is set but empty counts as unset, so the path from the settings comes
        // back.
        qputenv(AppSettings::caBundleEnvironmentVariable, "");
        QCOMPARE(AppSettings::caBundlePath(), QStringLiteral("/from/settings.pem"));
    }

    // The same key is put into the file store and into the settings, with different values. One
    // remove must clear both, and the file store object made beforehand must see it.
    void removeClearsBothStores()
    {
        FileService files;
        files.setValue(QStringLiteral("gone"), 1);
        AppSettings::set(QStringLiteral("v"), QStringLiteral("gone"));
        AppSettings::remove(QStringLiteral("gone"));
        QCOMPARE(AppSettings::string(QStringLiteral("gone")), std::nullopt);
        QCOMPARE(files.getValue(QStringLiteral("gone")), std::nullopt);
    }

    void fileStoreKeepsValues()
    {
        QTemporaryDir dir;
        // The folder "sub" does not exist yet, so the first write has to create it.
        const QString path = dir.filePath(QStringLiteral("sub/custom.json"));
        FileService files(path);
        QCOMPARE(files.getValue(QStringLiteral("k")), std::nullopt);
        files.setValue(QStringLiteral("k"), QStringLiteral("first"));
        files.setValue(QStringLiteral("k"), QStringLiteral("second"));
        files.setValue(QStringLiteral("list"), QVariantList{1, QStringLiteral("two")});
        // A second object on the same path sees what the first one wrote, and below, the first
        // sees what the second removed. Neither may answer from values it remembers.
        FileService again(path);
        QCOMPARE(again.getValue(QStringLiteral("k")), std::optional<QVariant>(QStringLiteral("second")));
        QCOMPARE(again.getValue(QStringLiteral("list"))->toList().size(), 2);
        again.removeValue(QStringLiteral("k"));
        QCOMPARE(files.getValue(QStringLiteral("k")), std::nullopt);
        // Removing one key leaves the others in the file.
        QVERIFY(files.getValue(QStringLiteral("list")));
    }

    void damagedFileStoreStartsOver_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not json") << QByteArray("bplist00\xd1\x01\x02");
        QTest::newRow("array") << QByteArray("[1,2]");
    }
    void damagedFileStoreStartsOver()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("custom.json"));
        writeFile(path, bytes);
        FileService files(path);
        QTest::ignoreMessage(QtWarningMsg, "error to read app config file");
        QCOMPARE(files.getValue(QStringLiteral("k")), std::nullopt);
        // Writing reads the existing file first in order to keep its other keys, so the damaged
        // content is reported a second time.
        QTest::ignoreMessage(QtWarningMsg, "error to read app config file");
        files.setValue(QStringLiteral("k"), true);
        // The damaged content is replaced by a new object holding just the key that was set.
        QCOMPARE(readJsonFile(path), QJsonObject({{QStringLiteral("k"), true}}));
    }

    void fileStoreWithoutAFolderLosesOnlyTheChange()
    {
        FileService files{QString()};
        // The wording of the warning is left open: the pattern matches any text of at least one
        // character on a line.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".")));
        files.setValue(QStringLiteral("k"), 1);
        // The failed write is logged and the value is lost, but the object stays usable and reads
        // the key as unset.
        QCOMPARE(files.getValue(QStringLiteral("k")), std::nullopt);
    }
};

// Written out instead of using Qt's macro because the environment has to be prepared before the
// application object exists. The temporary folder is declared first and so is deleted last, after
// the test and the application are gone.
int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    home = &dir;
    // On Linux, Qt takes the user's configuration and data folders from these variables, so the
    // tests do not touch the real settings of whoever runs them.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    QCoreApplication app(argc, argv);
    // Both names have to be set before the first test runs, since the settings file is placed by
    // them.
    QCoreApplication::setOrganizationName(QStringLiteral("QuenviaTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_appsettings"));
    TstAppSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appsettings.moc"
