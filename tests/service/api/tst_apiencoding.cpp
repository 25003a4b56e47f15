/*
 * Checks how request data becomes text on the wire. ApiParameters collects named values and
 * renders them in two ways, as a sorted, percent-escaped query or as a JSON object, and some
 * values differ between the two. ApiPath builds a path from fixed text and encoded segments and
 * remembers whether a segment made it unusable. The tests are mainly tables of an input and its
 * exact expected text, so a change in order, letter case or escaping shows up.
 */
#include <QTest>

#include "api/ApiError.h"
#include "api/ApiParameters.h"
#include "api/ApiPath.h"
#include "dto/auth/DeviceInfo.h"

#include <limits>

// QTest passes table values through Qt's meta types, so the types used as columns are declared
// here, at global scope as the macro requires.
Q_DECLARE_METATYPE(quenvia::ApiParameters)
Q_DECLARE_METATYPE(quenvia::ApiPath)

using namespace quenvia;

namespace {

// Case name and raw value differ, as for the asset list kinds.
enum class Kind { movie, serial };

} // namespace

// A specialisation cannot stand inside the unnamed namespace, which is why that one is closed
// above and opened again below. Each case holds the enumerator, its case name and its raw value;
// queries send the name and JSON bodies the raw value.
template <>
struct quenvia::EnumTraits<Kind>
{
    static constexpr std::array<EnumCase<Kind>, 2> cases{
        EnumCase<Kind>{Kind::movie, "movie", "Movie"},
        EnumCase<Kind>{Kind::serial, "serial", "Serial"},
    };
};

namespace {

// Lower case here and upper case in the expected texts make the conversion visible.
const QUuid idA = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
const QUuid idB = QUuid::fromString(QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7"));

} // namespace

class TstApiEncoding : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void query_data()
    {
        QTest::addColumn<ApiParameters>("parameters");
        QTest::addColumn<QByteArray>("query");

        QTest::newRow("keys sorted, not in insertion order")
            << ApiParameters().set("take", 20).set("skip", 0) << QByteArray("skip=0&take=20");
        // Sorting goes by byte value: B is 0x42, a is 0x61 and b is 0x62.
        QTest::newRow("byte order: upper case before lower case")
            << ApiParameters().set("b", 1).set("a", 2).set("B", 3) << QByteArray("B=3&a=2&b=1");
        // A space becomes %20, not a plus sign; the letter is escaped per UTF-8 byte, U+044F
        // giving D1 8F; the slash stays as it is.
        QTest::newRow("space, slash and a Cyrillic letter")
            << ApiParameters().set("q", QStringLiteral("a b/я")) << QByteArray("q=a%20b/%D1%8F");
        QTest::newRow("reserved characters are escaped")
            << ApiParameters().set("q", QStringLiteral(":#[]@!$&'()*+,;=%"))
            << QByteArray("q=%3A%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D%25");
        QTest::newRow("unreserved characters, slash and question mark stay")
            << ApiParameters().set("q", QStringLiteral("Az09-._~/?")) << QByteArray("q=Az09-._~/?");
        QTest::newRow("key is escaped too") << ApiParameters().set("a key", 1) << QByteArray("a%20key=1");
        QTest::newRow("Booleans as words")
            << ApiParameters().set("groupBySerials", false).set("withAssets", true)
            << QByteArray("groupBySerials=false&withAssets=true");
        QTest::newRow("enumeration by its case name, not its raw value")
            << ApiParameters().set("type", Kind::movie) << QByteArray("type=movie");
        QTest::newRow("UUID in upper case") << ApiParameters().set("assetId", idA)
                                            << QByteArray("assetId=0F8FAD5B-D9CB-469F-A165-70867728950E");
        // The comma is part of the value by the time the query is written, so it is escaped to %2C
        // like other reserved characters.
        QTest::newRow("list of ids joined by an escaped comma")
            << ApiParameters().set("ids", ApiParameters::joinIds({idA, idB}))
            << QByteArray("ids=0F8FAD5B-D9CB-469F-A165-70867728950E%2C7C9E6679-7425-40DE-944B-E07FC1F90AE7");
        // An empty list is a value and keeps its key, unlike the absent optionals in the next row,
        // whose keys are left out.
        QTest::newRow("empty list still sends the key")
            << ApiParameters().set("ids", ApiParameters::joinIds({})) << QByteArray("ids=");
        QTest::newRow("absent optionals send nothing")
            << ApiParameters()
                   .set("skip", std::optional<qint64>{})
                   .set("take", std::optional<qint64>{5})
                   .set("type", std::optional<Kind>{})
            << QByteArray("take=5");
        QTest::newRow("zero is a value") << ApiParameters().set("skip", std::optional<qint64>{0})
                                         << QByteArray("skip=0");
        // The largest qint64 has to come out digit for digit; a detour through double would round
        // it to 9223372036854775808.
        QTest::newRow("negative and large integers")
            << ApiParameters().set("a", qint64(-7)).set("b", std::numeric_limits<qint64>::max())
            << QByteArray("a=-7&b=9223372036854775807");
        QTest::newRow("fraction") << ApiParameters().set("x", 1.5) << QByteArray("x=1.5");
        // Milliseconds keep three digits, so 120 is written .120, and the colons of the time are
        // escaped as %3A.
        QTest::newRow("date in UTC")
            << ApiParameters().set("startDate", QDateTime(QDate(2024, 3, 1), QTime(12, 30, 45, 120), Qt::UTC))
            << QByteArray("startDate=2024-03-01T12%3A30%3A45.120Z");
        QTest::newRow("nothing") << ApiParameters() << QByteArray();
    }
    void query()
    {
        QFETCH(ApiParameters, parameters);
        QFETCH(QByteArray, query);
        QCOMPARE(parameters.toQuery(), query);
    }

    void jsonBody_data()
    {
        QTest::addColumn<ApiParameters>("parameters");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("integer stays a number") << ApiParameters().set("totalDuration", 5400)
                                                << QByteArray(R"({"totalDuration":5400})");
        QTest::newRow("zero position") << ApiParameters().set("position", 0) << QByteArray(R"({"position":0})");
        // Keys are sorted here too: b, id, k, t. The enumeration appears as Serial, where a query
        // would carry serial.
        QTest::newRow("text, Boolean, UUID, enumeration raw value")
            << ApiParameters().set("t", QStringLiteral("a\"b")).set("b", true).set("id", idA).set("k", Kind::serial)
            << QByteArray("{\"b\":true,\"id\":\"0F8FAD5B-D9CB-469F-A165-70867728950E\",\"k\":\"Serial\","
                          "\"t\":\"a\\\"b\"}");
        // The fields of the record become top-level parameters and are therefore sorted, with
        // deviceType first; appVersion is nullopt and leaves no key, not a null.
        QTest::newRow("record without its absent optional")
            << ApiParameters::fromRecord(DeviceInfo(QStringLiteral("u"), QStringLiteral("AppleTV"), QStringLiteral("n"),
                                                    QStringLiteral("m"), QStringLiteral("f"), QStringLiteral("o"),
                                                    QStringLiteral("1"), std::nullopt))
            << QByteArray(R"({"deviceType":"AppleTV","manufacturer":"f","model":"m","name":"n","osName":"o",)"
                          R"("osVersion":"1","uniqueId":"u"})");
        // Only the top level is sorted, device before phone. Inside the nested record the fields
        // keep the order of the record itself, starting with uniqueId.
        QTest::newRow("nested record")
            << ApiParameters().set("phone", QStringLiteral("+7")).set("device", toJsonValue(DeviceInfo(
                   QStringLiteral("u"), QStringLiteral("d"), QStringLiteral("n"), QStringLiteral("m"),
                   QStringLiteral("f"), QStringLiteral("o"), QStringLiteral("1"), QStringLiteral("2.0"))))
            << QByteArray(R"({"device":{"uniqueId":"u","deviceType":"d","name":"n","model":"m","manufacturer":"f",)"
                          R"("osName":"o","osVersion":"1","appVersion":"2.0"},"phone":"+7"})");
        QTest::newRow("empty dictionary is an empty object") << ApiParameters() << QByteArray("{}");
    }
    void jsonBody()
    {
        QFETCH(ApiParameters, parameters);
        QFETCH(QByteArray, body);
        QCOMPARE(parameters.toJsonBody(), body);
    }

    void bodyThatJsonCannotHoldFailsBeforeSending()
    {
        // JSON has no way to write NaN, so encoding must fail instead of producing a null or a
        // broken body.
        const ApiParameters p = ApiParameters().set("x", std::numeric_limits<double>::quiet_NaN());
        try {
            p.toJsonBody();
            QFAIL("encoded");
        } catch (const ApiError &e) {
            QCOMPARE(e.kind(), ApiError::Kind::invalidRequest);
        }
        QVERIFY_THROWS_EXCEPTION(ApiError, ApiParameters::fromJsonObject(OrderedJson::array()));
    }

    void pathSegments_data()
    {
        QTest::addColumn<ApiPath>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");

        QTest::newRow("uuid in upper case, suffix appended")
            << ApiPath("v1/assets/").segment(idA).append(u"/stream")
            << QStringLiteral("v1/assets/0F8FAD5B-D9CB-469F-A165-70867728950E/stream") << true;
        QTest::newRow("number in decimal") << ApiPath("v1/assets/collections/").segment(qint64(42))
                                           << QStringLiteral("v1/assets/collections/42") << true;
        // A segment escapes the slash that a query leaves alone, so a b/c?d#e stays one level.
        // Text given to append is taken literally and may add levels.
        QTest::newRow("key with reserved characters cannot add a level")
            << ApiPath("v1/assets/collections/").segment(QStringLiteral("a b/c?d#e")).append(u"/content")
            << QStringLiteral("v1/assets/collections/a%20b%2Fc%3Fd%23e/content") << true;
        QTest::newRow("plain key unchanged")
            << ApiPath("v1/main-sections/").segment(QStringLiteral("main")).append(u"/itemsets")
            << QStringLiteral("v1/main-sections/main/itemsets") << true;
        QTest::newRow("Cyrillic key") << ApiPath("v1/x/").segment(QStringLiteral("мы"))
                                      << QStringLiteral("v1/x/%D0%BC%D1%8B") << true;
        // Dots are unreserved, so escaping does not change them. The text is still built, but
        // isValid turns false, and BaseApiClient then refuses the path.
        QTest::newRow("dot-dot would climb a level") << ApiPath("v1/x/").segment(QStringLiteral(".."))
                                                     << QStringLiteral("v1/x/..") << false;
        QTest::newRow("single dot") << ApiPath("v1/x/").segment(QStringLiteral(".")) << QStringLiteral("v1/x/.")
                                    << false;
        QTest::newRow("empty segment names the collection") << ApiPath("v1/x/").segment(QString())
                                                            << QStringLiteral("v1/x/") << false;
        // The rule is about a whole segment being . or .., not about dots within it.
        QTest::newRow("dots inside a key are fine") << ApiPath("v1/x/").segment(QStringLiteral("a..b"))
                                                    << QStringLiteral("v1/x/a..b") << true;
    }
    void pathSegments()
    {
        QFETCH(ApiPath, path);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(path.text(), text);
        QCOMPARE(path.isValid(), valid);
    }

    void logPathHasNoQuery()
    {
        QCOMPARE(ApiPath("v1/favorites/assets?skip=0").withoutQuery(), QStringLiteral("v1/favorites/assets"));
    }
};

QTEST_GUILESS_MAIN(TstApiEncoding)
#include "tst_apiencoding.moc"
