/*
 * Checks what the app's keychain writes to the Secret Service and what it makes of items it reads
 * back. Values go in either as typed data, stored as JSON, or as raw bytes, which lets a test
 * plant content the typed save would not produce. Reads are then compared through the typed
 * interface, the raw one, a second keychain object or the secret-tool program. The store is shared
 * and outlives each test, so a test removes or overwrites the items it depends on before reading
 * them.
 */
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "storage/KeychainHelper.h"
#include "platform/keychain/SecretServiceKeychain.h"

using namespace quenvia;

// Lets a data row expect either a text or no text at all.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// A record with one required and one optional field, enough to show how each behaves when it is
// absent, null or of the wrong type. The defaulted comparison is what QCOMPARE uses to check a
// whole record at once.
struct TokenPair
{
    QString authToken;
    std::optional<QString> refreshToken;

    bool operator==(const TokenPair &) const = default;
    static constexpr auto wireFields()
    {
        // Ties the JSON keys to the members. The stored text in the tests below spells these keys
        // out, so renaming one here breaks them.
        return std::tuple{wire::field("authToken", &TokenPair::authToken),
                          wire::field("refreshToken", &TokenPair::refreshToken)};
    }
};

// An account name apart from the token and device items, so the text tests do not overwrite those.
const QString account = QStringLiteral("typed");

// Runs secret-tool (another Secret Service client) and gives its output, or none when it failed.
std::optional<QByteArray> secretTool(const QStringList &arguments, const QByteArray &input = {})
{
    // A program that cannot start, runs past ten seconds, crashes or exits with a non-zero code
    // gives an empty optional, which differs from a successful run with no output.
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), arguments);
    if (!tool.waitForStarted())
        return std::nullopt;
    tool.write(input);
    // Signals the end of input. A tool that reads its secret from standard input would otherwise
    // go on waiting until the timeout.
    tool.closeWriteChannel();
    if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput();
}

} // namespace

// The app's keychain as the token store uses it, on a real gnome-keyring.
class TstKeychainHelper : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("unavailable")));
    }

    void standardStoreKeepsItemsInTheSecretService()
    {
        auto &keychain = KeychainHelper::standard();
        keychain.save(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"), KeychainHelper::keychainService(),
                      KeychainHelper::deviceIdAccount());
        // Rules out a store that keeps items only for the life of the process, which could still
        // pass the typed read at the end.
        QVERIFY(keychain.isPersistent());
        // A store of its own sees the same item, so it lives in the service, quotes included.
        SecretServiceKeychain service;
        // The raw bytes include the quotes because text is stored as a JSON string, not as bare
        // characters. The typed read below takes them off again.
        QCOMPARE(service.read(KeychainHelper::keychainService(), KeychainHelper::deviceIdAccount()),
                 std::optional<QByteArray>(R"("6F9619FF-8B86-D011-B42D-00C04FC964FF")"));
        QCOMPARE(keychain.read<QString>(KeychainHelper::keychainService(), KeychainHelper::deviceIdAccount()),
                 std::optional<QString>(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF")));
    }

    // Other tools and set-up scripts address the app's items by these exact names.
    void itemsAreSharedWithOtherClientsUnderTheAppsServiceName_data()
    {
        // The two rows differ only in the service name. The second proves that the match is exact:
        // an item under the bare identifier is neither read by the app nor written by it.
        QTest::addColumn<QString>("storedService");
        QTest::addColumn<bool>("isTheAppsItem");
        QTest::newRow("identifier with suffix") << QStringLiteral("tv.quenvia.client.bundle.identifier") << true;
        QTest::newRow("bare identifier") << QStringLiteral("tv.quenvia.client") << false;
    }
    void itemsAreSharedWithOtherClientsUnderTheAppsServiceName()
    {
        QFETCH(QString, storedService);
        QFETCH(bool, isTheAppsItem);
        // Skips instead of failing, as secret-tool is a separate program that a machine may lack.
        if (QStandardPaths::findExecutable(QStringLiteral("secret-tool")).isEmpty())
            QSKIP("secret-tool is not installed");
        auto &keychain = KeychainHelper::standard();
        const QString service = KeychainHelper::keychainService();
        // Items left by other tests or by the previous row would answer the reads below in place
        // of the ones stored here.
        keychain.remove(service, KeychainHelper::authAccount());
        keychain.remove(service, KeychainHelper::deviceIdAccount());

        const QByteArray pair = R"({"authToken":"stored elsewhere","refreshToken":"r"})";
        // Stores the pair from outside with the schema, service and account attributes; the secret
        // itself goes through standard input.
        QVERIFY(secretTool({QStringLiteral("store"), QStringLiteral("--label=pre-stored auth"), QStringLiteral("xdg:schema"),
                            QStringLiteral("org.quenvia.Keychain"), QStringLiteral("service"), storedService,
                            QStringLiteral("account"), KeychainHelper::authAccount()},
                           pair));
        QCOMPARE(keychain.read<TokenPair>(service, KeychainHelper::authAccount()),
                 isTheAppsItem ? std::optional<TokenPair>(TokenPair{QStringLiteral("stored elsewhere"), QStringLiteral("r")})
                               : std::nullopt);

        // Now the other direction: the app writes and the outside tool looks the item up. For the
        // bare identifier the lookup finds nothing, which secretTool turns into an empty optional.
        keychain.save(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"), service, KeychainHelper::deviceIdAccount());
        const auto lookup = secretTool({QStringLiteral("lookup"), QStringLiteral("service"), storedService,
                                        QStringLiteral("account"), KeychainHelper::deviceIdAccount()});
        QCOMPARE(lookup, isTheAppsItem ? std::optional<QByteArray>(R"("6F9619FF-8B86-D011-B42D-00C04FC964FF")")
                                       : std::nullopt);

        // Cleared through the tool under storedService, because the keychain calls above use the
        // app's own service name and would leave the second row's item behind.
        secretTool({QStringLiteral("clear"), QStringLiteral("service"), storedService, QStringLiteral("account"),
                    KeychainHelper::authAccount()});
    }

    void textReadsTreatUnusableItemsAsMissing_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<std::optional<QString>>("text");
        // Only a JSON string with some text in it counts. Null, empty text, other JSON types and
        // bytes that do not parse all read as missing, so a caller needs to handle just one kind
        // of absence.
        QTest::newRow("json text") << QByteArray(R"("abc")") << std::optional<QString>(QStringLiteral("abc"));
        QTest::newRow("cyrillic") << QStringLiteral(R"("Ёж")").toUtf8() << std::optional<QString>(QStringLiteral("Ёж"));
        QTest::newRow("json null") << QByteArray("null") << std::optional<QString>();
        QTest::newRow("empty text") << QByteArray(R"("")") << std::optional<QString>();
        QTest::newRow("number") << QByteArray("42") << std::optional<QString>();
        QTest::newRow("object") << QByteArray(R"({"id":"abc"})") << std::optional<QString>();
        QTest::newRow("bare word") << QByteArray("abc") << std::optional<QString>();
        QTest::newRow("no bytes") << QByteArray() << std::optional<QString>();
        QTest::newRow("not utf-8") << QByteArray("\"\xff\xfe\"") << std::optional<QString>();
        QTest::newRow("cut short") << QByteArray("\"abc") << std::optional<QString>();
    }
    void textReadsTreatUnusableItemsAsMissing()
    {
        QFETCH(QByteArray, stored);
        QFETCH(std::optional<QString>, text);
        auto &keychain = KeychainHelper::standard();
        // Saved as bytes, so the row's content reaches the store as it is, without being encoded
        // as JSON first.
        keychain.save(stored, KeychainHelper::keychainService(), account);
        QCOMPARE(keychain.read<QString>(KeychainHelper::keychainService(), account), text);
    }

    void optionalTextTellsNullFromMissing()
    {
        auto &keychain = KeychainHelper::standard();
        const QString service = KeychainHelper::keychainService();
        keychain.remove(service, account);
        // The outer optional says whether there is an item, the inner one whether it holds text.
        // With the item removed, the outer one is empty.
        QCOMPARE(keychain.read<std::optional<QString>>(service, account), std::nullopt);
        keychain.save(QByteArray("null"), service, account);
        // in_place builds a filled outer optional around an empty inner one. Writing std::nullopt
        // here would mean an empty outer one, the missing item of the check above.
        QCOMPARE(keychain.read<std::optional<QString>>(service, account), std::optional<std::optional<QString>>(std::in_place));
        keychain.save(std::optional<QString>(QStringLiteral("id")), service, account);
        // The optional leaves no trace in the stored form: a filled one is written as plain JSON
        // text.
        QCOMPARE(keychain.read(service, account), std::optional<QByteArray>(R"("id")"));
    }

    void recordsRoundTripAsJson()
    {
        auto &keychain = KeychainHelper::standard();
        const QString service = KeychainHelper::keychainService();
        keychain.save(TokenPair{QStringLiteral("access"), std::nullopt}, service, KeychainHelper::authAccount());
        // An absent refresh token is left out of the JSON altogether, not written as null. Reading
        // takes both forms, as the table of recordReadsOfBadJson shows.
        QCOMPARE(keychain.read(service, KeychainHelper::authAccount()), std::optional<QByteArray>(R"({"authToken":"access"})"));
        QCOMPARE(keychain.read<TokenPair>(service, KeychainHelper::authAccount()),
                 std::optional<TokenPair>(TokenPair{QStringLiteral("access"), std::nullopt}));

        // Saving to the same account replaces the record: both fields come back new, with nothing
        // kept from the first save.
        keychain.save(TokenPair{QStringLiteral("a2"), QStringLiteral("r2")}, service, KeychainHelper::authAccount());
        QCOMPARE(keychain.read<TokenPair>(service, KeychainHelper::authAccount()),
                 std::optional<TokenPair>(TokenPair{QStringLiteral("a2"), QStringLiteral("r2")}));

        keychain.remove(service, KeychainHelper::authAccount());
        QCOMPARE(keychain.read<TokenPair>(service, KeychainHelper::authAccount()), std::nullopt);
    }

    void recordReadsOfBadJson_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("reads");
        // A record is found by its keys, so their order does not matter and the extra "x" is
        // ignored. What decides is authToken: without it, or with a number in it, there is no
        // record.
        QTest::newRow("keys in any order, unknown keys") << QByteArray(R"({"x":1,"refreshToken":"r","authToken":"a"})") << true;
        QTest::newRow("null refresh token") << QByteArray(R"({"authToken":"a","refreshToken":null})") << true;
        QTest::newRow("no access token") << QByteArray(R"({"refreshToken":"r"})") << false;
        QTest::newRow("access token not text") << QByteArray(R"({"authToken":5})") << false;
        QTest::newRow("json null") << QByteArray("null") << false;
        QTest::newRow("array") << QByteArray(R"([{"authToken":"a"}])") << false;
        QTest::newRow("truncated") << QByteArray("{\"authToken\":\"a\"") << false;
        // The length is given because the first byte is zero; without it QByteArray would stop
        // there and the row would test no bytes at all.
        QTest::newRow("binary") << QByteArray("\x00\x01\x02", 3) << false;
    }
    void recordReadsOfBadJson()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, reads);
        auto &keychain = KeychainHelper::standard();
        keychain.save(stored, KeychainHelper::keychainService(), KeychainHelper::authAccount());
        // Only presence is compared: content that cannot be read as a record gives an empty
        // optional, the same answer as after a removal.
        QCOMPARE(keychain.read<TokenPair>(KeychainHelper::keychainService(), KeychainHelper::authAccount()).has_value(),
                 reads);
    }
};

QTEST_GUILESS_MAIN(TstKeychainHelper)
#include "tst_keychainhelper.moc"
