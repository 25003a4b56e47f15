#include <QTest>

#include "dto/ApiListResponse.h"
#include "dto/ErrorDto.h"
#include "dto/ListResultDto.h"
#include "dto/PagedResultDto.h"
#include "dto/enums/AssetListItemTypeDto.h"
#include "dto/enums/AssetRelationType.h"
#include "dto/enums/AssetType.h"
#include "dto/enums/BillingPeriodUnit.h"
#include "dto/enums/ComplaintType.h"
#include "dto/enums/DeviceType.h"
#include "dto/enums/ImageFormatDto.h"
#include "dto/enums/LinkItemType.h"
#include "dto/enums/MainSectionItemsetDataSourceType.h"
#include "dto/enums/MainSectionItemsetDisplayType.h"
#include "dto/enums/MainSectionItemsetType.h"
#include "dto/enums/MpaaRating.h"
#include "dto/enums/PaymentProviders.h"
#include "dto/enums/PaymentStatus.h"
#include "dto/enums/PersonRole.h"
#include "dto/enums/SearchType.h"
#include "dto/enums/SubscriptionStatus.h"

#include <functional>

using namespace quenvia;

namespace {

// A record with one member of every wire form.
struct Inner
{
    qint64 n = 0;
    std::optional<QString> label;

    bool operator==(const Inner &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("n", &Inner::n), wire::field("label", &Inner::label)};
    }
};

struct Probe
{
    QString text;
    qint64 count = 0;
    double ratio = 0;
    bool flag = false;
    QUuid id;
    QDateTime when;
    AssetType kind{};
    std::optional<qint64> optCount;
    std::optional<MpaaRating> rating;
    std::optional<std::vector<Inner>> inners;
    std::vector<QString> tags;
    std::optional<std::map<QString, Inner>> byKey;
    std::optional<Inner> nested;

    bool operator==(const Probe &) const = default;
    static constexpr auto wireFields()
    {
        // "renamed" is stored in text: a member whose key differs from its name.
        return std::tuple{wire::field("renamed", &Probe::text),     wire::field("count", &Probe::count),
                          wire::field("ratio", &Probe::ratio),      wire::field("flag", &Probe::flag),
                          wire::field("id", &Probe::id),            wire::field("when", &Probe::when),
                          wire::field("kind", &Probe::kind),        wire::field("optCount", &Probe::optCount),
                          wire::field("rating", &Probe::rating),    wire::field("inners", &Probe::inners),
                          wire::field("tags", &Probe::tags),        wire::field("byKey", &Probe::byKey),
                          wire::field("nested", &Probe::nested)};
    }
};

// Every failing payload below carries this text somewhere; no error may repeat it.
constexpr char kMarker[] = "S3CR3T";

Json baseProbe()
{
    return Json::parse(R"({
        "renamed": "title", "count": 7, "ratio": 8.5, "flag": true,
        "id": "0f8fad5b-d9cb-469f-a165-70867728950e", "when": "2024-03-01T10:20:30.456Z",
        "kind": "serial", "optCount": 3, "rating": "PG13",
        "inners": [{"n": 1}, {"n": 2, "label": "two"}], "tags": ["a", "b"],
        "byKey": {"ru": {"n": 5}}, "nested": {"n": 9}, "extra": {"ignored": [1, 2]},
        "marker": "S3CR3T"})");
}

QByteArray bytesOf(const Json &j)
{
    const std::string s = j.dump();
    return QByteArray(s.data(), qsizetype(s.size()));
}

QString pathOfFailure(const std::function<void()> &decode, QString *what = nullptr)
{
    try {
        decode();
    } catch (const DecodingError &e) {
        if (what)
            *what = QString::fromUtf8(e.what());
        return QString::fromStdString(e.path());
    }
    return QStringLiteral("<decoded>");
}

// Decodes one JSON string as the named enumeration; returns the raw value read back, or empty on failure.
using EnumProbe = std::function<std::optional<QString>(const QByteArray &)>;

template <WireEnum E>
EnumProbe enumProbe()
{
    return [](const QByteArray &json) -> std::optional<QString> {
        try {
            const E value = decodeJson<E>(json);
            // Encoding writes the raw value back.
            return QString::fromUtf8(encodeJson(value));
        } catch (const DecodingError &) {
            return std::nullopt;
        }
    };
}

const std::map<QString, EnumProbe> &enumProbes()
{
    static const std::map<QString, EnumProbe> probes{
        {"AssetRelationType", enumProbe<AssetRelationType>()},
        {"AssetType", enumProbe<AssetType>()},
        {"BillingPeriodUnit", enumProbe<BillingPeriodUnit>()},
        {"ComplaintType", enumProbe<ComplaintType>()},
        {"DeviceType", enumProbe<DeviceType>()},
        {"MpaaRating", enumProbe<MpaaRating>()},
        {"PaymentProviders", enumProbe<PaymentProviders>()},
        {"PaymentStatus", enumProbe<PaymentStatus>()},
        {"PersonRole", enumProbe<PersonRole>()},
        {"SubscriptionStatus", enumProbe<SubscriptionStatus>()},
        {"ImageFormatDto", enumProbe<ImageFormatDto>()},
        {"AssetListItemTypeDto", enumProbe<AssetListItemTypeDto>()},
        {"MainSectionItemsetType", enumProbe<MainSectionItemsetType>()},
        {"MainSectionItemsetDataSourceType", enumProbe<MainSectionItemsetDataSourceType>()},
        {"MainSectionItemsetDisplayType", enumProbe<MainSectionItemsetDisplayType>()},
        {"LinkItemType", enumProbe<LinkItemType>()},
        {"SearchType", enumProbe<SearchType>()},
    };
    return probes;
}

template <WireEnum E>
bool everyCaseRoundTrips()
{
    for (const auto &c : EnumTraits<E>::cases) {
        const QByteArray encoded = encodeJson(c.value);
        if (encoded != '"' + QByteArray(c.rawValue.data(), qsizetype(c.rawValue.size())) + '"')
            return false;
        if (decodeJson<E>(encoded) != c.value || enumFromRaw<E>(c.rawValue) != c.value)
            return false;
    }
    return true;
}

} // namespace

class TstWireCodec : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decodesEveryForm()
    {
        const auto probe = decodeJson<Probe>(bytesOf(baseProbe()));
        QCOMPARE(probe.text, QStringLiteral("title"));
        QCOMPARE(probe.count, 7);
        QCOMPARE(probe.ratio, 8.5);
        QVERIFY(probe.flag);
        QCOMPARE(probe.id, QUuid::fromString(QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E")));
        QCOMPARE(probe.when, QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30, 456), Qt::UTC));
        QCOMPARE(probe.kind, AssetType::serial);
        QCOMPARE(*probe.optCount, 3);
        QVERIFY(probe.rating == MpaaRating::PG13);
        QCOMPARE(probe.inners->size(), size_t(2));
        QCOMPARE(probe.inners->at(1).label, QStringLiteral("two"));
        QVERIFY(!probe.inners->at(0).label);
        QCOMPARE(probe.tags, (std::vector<QString>{"a", "b"}));
        QCOMPARE(probe.byKey->at("ru").n, 5);
        QCOMPARE(probe.nested->n, 9);
    }

    // One member replaced (or removed) in an otherwise valid record.
    void memberRules_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // JSON text; empty removes the key
        QTest::addColumn<QString>("failsAt"); // empty: decodes

        auto row = [](const char *name, const char *key, const char *value, const char *failsAt) {
            QTest::newRow(name) << key << value << failsAt;
        };
        row("required missing", "renamed", "", "renamed");
        row("required null", "renamed", "null", "renamed");
        row("member name instead of key", "text", R"("x")", "");
        row("string as number", "renamed", "5", "renamed");
        row("int from digits string", "count", R"("12")", "count");
        row("int with fraction", "count", "1.5", "count");
        row("int whole float", "count", "5.0", "");
        row("int max", "count", "9223372036854775807", "");
        row("int min", "count", "-9223372036854775808", "");
        row("int above max", "count", "9223372036854775808", "count");
        row("int below min", "count", "-9223372036854775809", "count");
        row("int huge exponent", "count", "1e300", "count");
        row("int whole float beyond exact range", "count", "9007199254740994.0", "count");
        row("int fraction lost to rounding", "count", "-9223372036854775808.5", "count");
        row("int from bool", "count", "true", "count");
        row("double from int", "ratio", "2", "");
        row("double from string", "ratio", R"("8.5")", "ratio");
        row("bool from 0", "flag", "0", "flag");
        row("bool from 1", "flag", "1", "flag");
        row("bool from string", "flag", R"("true")", "flag");
        row("uuid lower case", "id", R"("0f8fad5b-d9cb-469f-a165-70867728950e")", "");
        row("uuid with braces", "id", R"("{0f8fad5b-d9cb-469f-a165-70867728950e}")", "id");
        row("uuid without hyphens", "id", R"("0f8fad5bd9cb469fa16570867728950e")", "id");
        row("uuid hyphen misplaced", "id", R"("0f8fad5-bd9cb-469f-a165-70867728950e")", "id");
        row("uuid non-hex", "id", R"("0f8fad5b-d9cb-469f-a165-70867728950g")", "id");
        row("uuid trailing text", "id", R"("0f8fad5b-d9cb-469f-a165-70867728950eS3CR3T")", "id");
        row("uuid as number", "id", "12", "id");
        row("date in another form", "when", R"("2024-03-01T10:20:30Z")", "when");
        row("date as number", "when", "1709288430", "when");
        row("date impossible day", "when", R"("2024-02-30T10:20:30.000Z")", "when");
        row("enum raw value", "kind", R"("episode")", "");
        row("enum other letter case", "kind", R"("Serial")", "kind");
        row("enum unknown", "kind", R"("S3CR3T")", "kind");
        row("enum as number", "kind", "1", "kind");
        row("enum null while required", "kind", "null", "kind");
        row("optional null", "optCount", "null", "");
        row("optional missing", "optCount", "", "");
        row("optional wrong kind", "optCount", R"("3")", "optCount");
        row("optional enum null", "rating", "null", "");
        row("optional enum unknown", "rating", R"("PG-13")", "rating");
        row("optional enum other case", "rating", R"("pg13")", "rating");
        row("list empty", "inners", "[]", "");
        row("list null element", "inners", "[null]", "inners[0]");
        row("list bad element", "inners", R"([{"n":1},{"n":"S3CR3T"}])", "inners[1].n");
        row("list as object", "inners", "{}", "inners");
        row("string list bad element", "tags", R"(["a",1])", "tags[1]");
        row("required list missing", "tags", "", "tags");
        row("map empty", "byKey", "{}", "");
        row("map null value", "byKey", R"({"en":null})", "byKey.en");
        row("map bad value", "byKey", R"({"en":{"n":1},"de":5})", "byKey.de");
        row("map as array", "byKey", "[]", "byKey");
        row("nested missing required", "nested", "{}", "nested.n");
        row("nested as array", "nested", "[]", "nested");
    }
    void memberRules()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, failsAt);
        Json payload = baseProbe();
        if (value.isEmpty())
            payload.erase(key.toStdString());
        else
            payload[key.toStdString()] = Json::parse(value.toStdString());

        QString what;
        const QString path = pathOfFailure([&] { decodeJson<Probe>(bytesOf(payload)); }, &what);
        QCOMPARE(path, failsAt.isEmpty() ? QStringLiteral("<decoded>") : failsAt);
        QVERIFY2(!what.contains(QLatin1String(kMarker)), qPrintable(what));
    }

    void firstFailingMemberInKeyOrderWins()
    {
        Json payload = baseProbe();
        payload["nested"] = "x";
        payload["count"] = "x";
        payload.erase("renamed");
        QCOMPARE(pathOfFailure([&] { decodeJson<Probe>(bytesOf(payload)); }), QStringLiteral("renamed"));
    }

    void badInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << QByteArray() << "malformed JSON";
        QTest::newRow("truncated") << QByteArray(R"({"renamed":"a")") << "malformed JSON";
        QTest::newRow("trailing comma") << QByteArray(R"({"renamed":"a",})") << "malformed JSON";
        QTest::newRow("two documents") << QByteArray("{}{}") << "malformed JSON";
        QTest::newRow("trailing garbage") << QByteArray("{} S3CR3T") << "malformed JSON";
        QTest::newRow("invalid utf-8") << QByteArray("{\"renamed\":\"\xff\xfe S3CR3T\"}") << "malformed JSON";
        QTest::newRow("overlong utf-8") << QByteArray("{\"renamed\":\"\xc0\xaf\"}") << "malformed JSON";
        QTest::newRow("lone surrogate") << QByteArray(R"({"renamed":"\ud800"})") << "malformed JSON";
        QTest::newRow("deep nesting") << QByteArray(100000, '[') << "nesting too deep";
        QTest::newRow("deep nesting closed") << QByteArray(300, '[') + QByteArray(300, ']') << "nesting too deep";
        QTest::newRow("too large") << QByteArray("{\"renamed\":\"") + QByteArray(kMaxAnswerBytes, 'a') + "\"}"
                                   << "answer too large";
        // Numbers beyond double range do not parse at all.
        QTest::newRow("number overflow") << QByteArray(R"({"count":1e400})") << "malformed JSON";
        QTest::newRow("huge integer literal") << "{\"count\":1" + QByteArray(400, '0') + "}" << "malformed JSON";
        QTest::newRow("root null") << QByteArray("null") << "null where a value is required";
        QTest::newRow("root array") << QByteArray("[]") << "expected an object";
        QTest::newRow("root string") << QByteArray(R"("S3CR3T")") << "expected an object";
    }
    void badInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        try {
            decodeJson<Probe>(bytes);
            QFAIL("decoded");
        } catch (const DecodingError &e) {
            QCOMPARE(QString::fromStdString(e.reason()), reason);
            QCOMPARE(QString::fromStdString(e.path()), QString());
            QVERIFY(!QByteArray(e.what()).contains(kMarker));
        }
    }

    // An array keeps its first 10,000 elements; the rest are read and dropped whole, nested values
    // included, and the members after the array still decode.
    void longArraysKeepTheirFirstTenThousand()
    {
        Json payload = baseProbe();
        Json inners = Json::array();
        for (int i = 0; i < 25000; ++i)
            inners.push_back(Json{{"n", i}, {"label", "x"}, {"extra", Json::array({Json::array({i}), Json{{"a", i}}})}});
        payload["inners"] = inners;
        payload["tags"] = Json::array();
        for (int i = 0; i < 10001; ++i)
            payload["tags"].push_back(std::to_string(i));
        const Probe probe = decodeJson<Probe>(bytesOf(payload));
        QCOMPARE(probe.inners->size(), size_t(10000));
        QCOMPARE(probe.inners->front().n, 0);
        QCOMPARE(probe.inners->back().n, 9999);
        QCOMPARE(probe.tags.size(), size_t(10000));
        QCOMPARE(probe.tags.back(), QStringLiteral("9999"));
        QCOMPARE(probe.nested->n, 9);
        QCOMPARE(probe.byKey->at(QStringLiteral("ru")).n, 5);
        QCOMPARE(decodeJson<std::vector<qint64>>(QByteArray("[") + QByteArray("7,").repeated(20000) + "8]").size(),
                 size_t(10000));
    }

    void bracketsInsideStringsDoNotCount()
    {
        Json payload = baseProbe();
        payload["renamed"] = std::string(1000, '[') + "\\\"{" + std::string(1000, '{');
        QCOMPARE(decodeJson<Probe>(bytesOf(payload)).text.size(), 2003);
    }

    void hugeStringWhereNumberBelongsFails()
    {
        Json payload = baseProbe();
        payload["count"] = std::string(4 * 1024 * 1024, '7');
        QCOMPARE(pathOfFailure([&] { decodeJson<Probe>(bytesOf(payload)); }), QStringLiteral("count"));
    }

    void longMapKeyIsShortenedInPath()
    {
        Json payload = baseProbe();
        payload["byKey"] = Json::object({{std::string(5000, 'k'), 1}});
        const QString path = pathOfFailure([&] { decodeJson<Probe>(bytesOf(payload)); });
        QVERIFY(path.startsWith(QLatin1String("byKey.kkkk")));
        QVERIFY(path.size() < 100);
    }

    void encodesInKeyOrderWithoutAbsentOptionals()
    {
        Probe probe;
        probe.text = QStringLiteral("Фильм");
        probe.count = -3;
        probe.ratio = 0.25;
        probe.id = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
        probe.when = QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30, 456), Qt::UTC);
        probe.kind = AssetType::episode;
        probe.tags = {QStringLiteral("x")};
        probe.nested = Inner{1, std::nullopt};
        QCOMPARE(QString::fromUtf8(encodeJson(probe)),
                 QStringLiteral(R"({"renamed":"Фильм","count":-3,"ratio":0.25,"flag":false,)"
                                R"("id":"0F8FAD5B-D9CB-469F-A165-70867728950E","when":"2024-03-01T10:20:30.456Z",)"
                                R"("kind":"episode","tags":["x"],"nested":{"n":1}})"));
    }

    void roundTrips()
    {
        const auto probe = decodeJson<Probe>(bytesOf(baseProbe()));
        QCOMPARE(decodeJson<Probe>(encodeJson(probe)), probe);
        // The fixed date form keeps a local-time date's instant.
        Probe local = probe;
        local.when = QDateTime(QDate(2021, 3, 28), QTime(2, 30), Qt::LocalTime);
        QCOMPARE(decodeJson<Probe>(encodeJson(local)).when, local.when);
    }

    void dateRuleIsTheCoders()
    {
        int calls = 0;
        const DateRule secondsOnly = [&calls](const Json &v) -> std::optional<QDateTime> {
            ++calls;
            if (!v.is_number_integer())
                return std::nullopt;
            return QDateTime::fromSecsSinceEpoch(v.get<qint64>(), Qt::UTC);
        };
        Json payload = baseProbe();
        payload["when"] = 86400;
        QCOMPARE(decodeJson<Probe>(bytesOf(payload), secondsOnly).when,
                 QDateTime(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC));
        QCOMPARE(calls, 1);
        payload["when"] = "2024-03-01T10:20:30.456Z";
        QCOMPARE(pathOfFailure([&] { decodeJson<Probe>(bytesOf(payload), secondsOnly); }), QStringLiteral("when"));

        struct OptionalDate
        {
            std::optional<QDateTime> at;
            static constexpr auto wireFields() { return std::tuple{wire::field("at", &OptionalDate::at)}; }
        };
        calls = 0;
        decodeJson<OptionalDate>(R"({"at":null})", secondsOnly);
        decodeJson<OptionalDate>("{}", secondsOnly);
        QCOMPARE(calls, 0);
    }

    void wholeAnswerShapes()
    {
        QVERIFY(!decodeJson<std::optional<ErrorDto>>("null"));
        QCOMPARE(decodeJson<std::optional<ErrorDto>>(R"({"code":4,"message":"m"})")->code, 4);
        QCOMPARE(decodeJson<std::vector<ErrorDto>>("[]").size(), size_t(0));
        QCOMPARE(pathOfFailure([] { decodeJson<std::vector<ErrorDto>>(R"([{"code":1,"message":"a"},{}])"); }),
                 QStringLiteral("[1].code"));
        QCOMPARE(pathOfFailure([] { decodeJson<std::vector<ErrorDto>>("{}"); }), QString());
    }

    void envelopes()
    {
        const auto page = decodeJson<PagedResultDto<ErrorDto>>(R"({"items":[],"totalCount":0})");
        QVERIFY(!page.skip && !page.take && page.items.empty());
        QCOMPARE(encodeJson(page), QByteArray(R"({"totalCount":0,"items":[]})"));

        const auto list = decodeJson<ApiListResponse<ErrorDto>>(
            R"({"take":10,"skip":20,"totalCount":21,"items":[{"message":"m","code":2}]})");
        QCOMPARE(*list.skip, 20);
        QCOMPARE(encodeJson(list),
                 QByteArray(R"({"items":[{"code":2,"message":"m"}],"totalCount":21,"skip":20,"take":10})"));

        const auto all = decodeJson<ListResultDto<ErrorDto>>(R"({"items":[{"code":1,"message":"a"}],"totalCount":1})");
        QCOMPARE(encodeJson(all), QByteArray(R"({"totalCount":1,"items":[{"code":1,"message":"a"}]})"));
        QCOMPARE(decodeJson<ListResultDto<ErrorDto>>(encodeJson(all)), all);

        QCOMPARE(pathOfFailure([] { decodeJson<PagedResultDto<ErrorDto>>(R"({"items":[]})"); }),
                 QStringLiteral("totalCount"));
        QCOMPARE(pathOfFailure([] { decodeJson<ApiListResponse<ErrorDto>>(R"({"items":[]})"); }),
                 QStringLiteral("totalCount"));
        QCOMPARE(pathOfFailure([] { decodeJson<ListResultDto<ErrorDto>>(R"({"items":[]})"); }),
                 QStringLiteral("totalCount"));
        QCOMPARE(pathOfFailure([] { decodeJson<PagedResultDto<ErrorDto>>(R"({"totalCount":1})"); }),
                 QStringLiteral("items"));
        QCOMPARE(pathOfFailure([] { decodeJson<PagedResultDto<ErrorDto>>(R"({"totalCount":1,"skip":null,"items":[{"code":1.5,"message":"a"}]})"); }),
                 QStringLiteral("items[0].code"));
    }

    void enumerations_data()
    {
        QTest::addColumn<QString>("enumeration");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        auto row = [](const char *e, const char *json, bool ok) {
            QTest::addRow("%s %s", e, json) << e << QByteArray(json) << ok;
        };
        row("AssetType", R"("movie")", true);
        row("AssetType", R"("Movie")", false);
        row("AssetType", "1", false);
        row("PaymentProviders", R"("Apple")", true);
        row("PaymentProviders", R"("apple")", false);
        row("PaymentProviders", R"("None ")", false);
        row("PersonRole", R"("unknown")", true);
        row("PersonRole", R"("cameo")", false);
        row("MpaaRating", R"("PG13")", true);
        row("MpaaRating", R"("PG-13")", false);
        row("PaymentStatus", R"("cancelled")", true);
        row("PaymentStatus", R"("canceled")", false);
        row("SubscriptionStatus", R"("canceled")", true);
        row("SubscriptionStatus", R"("cancelled")", false);
        row("DeviceType", R"("appleTV")", true);
        row("DeviceType", R"("AppleTV")", false);
        row("ImageFormatDto", R"("jpg")", true);
        row("ImageFormatDto", R"("jpeg")", false);
        row("ImageFormatDto", R"("JPG")", false);
        row("AssetListItemTypeDto", R"("Serial")", true);
        row("AssetListItemTypeDto", R"("serial")", false);
        row("MainSectionItemsetDataSourceType", R"("static")", true);
        row("MainSectionItemsetDataSourceType", R"("defaut")", false);
        row("MainSectionItemsetType", R"("collection")", false);
        row("LinkItemType", R"("collection")", false);
        row("SearchType", R"("epg")", true);
        row("SearchType", R"("Movie")", false);
        row("BillingPeriodUnit", "null", false);
        row("ComplaintType", R"({"noSound":1})", false);
    }
    void enumerations()
    {
        QFETCH(QString, enumeration);
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        const auto read = enumProbes().at(enumeration)(json);
        QCOMPARE(read.has_value(), decodes);
        if (decodes)
            QCOMPARE(read->toUtf8(), json);
    }

    void everyEnumerationCaseRoundTrips()
    {
        QVERIFY(everyCaseRoundTrips<AssetRelationType>());
        QVERIFY(everyCaseRoundTrips<AssetType>());
        QVERIFY(everyCaseRoundTrips<BillingPeriodUnit>());
        QVERIFY(everyCaseRoundTrips<ComplaintType>());
        QVERIFY(everyCaseRoundTrips<DeviceType>());
        QVERIFY(everyCaseRoundTrips<MpaaRating>());
        QVERIFY(everyCaseRoundTrips<PaymentProviders>());
        QVERIFY(everyCaseRoundTrips<PaymentStatus>());
        QVERIFY(everyCaseRoundTrips<PersonRole>());
        QVERIFY(everyCaseRoundTrips<SubscriptionStatus>());
        QVERIFY(everyCaseRoundTrips<ImageFormatDto>());
        QVERIFY(everyCaseRoundTrips<AssetListItemTypeDto>());
        QVERIFY(everyCaseRoundTrips<MainSectionItemsetType>());
        QVERIFY(everyCaseRoundTrips<MainSectionItemsetDataSourceType>());
        QVERIFY(everyCaseRoundTrips<MainSectionItemsetDisplayType>());
        QVERIFY(everyCaseRoundTrips<LinkItemType>());
        QVERIFY(everyCaseRoundTrips<SearchType>());
    }

    void caseNamesAndRawValuesDiffer()
    {
        QCOMPARE(enumCaseName(AssetListItemTypeDto::movie), std::string_view("movie"));
        QCOMPARE(enumRaw(AssetListItemTypeDto::movie), std::string_view("Movie"));
        QCOMPARE(enumRaw(PaymentProviders::cloudPayments), std::string_view("CloudPayments"));
        QCOMPARE(enumRaw(MainSectionItemsetDataSourceType::defaut), std::string_view("static"));
        QVERIFY(!enumFromRaw<PaymentProviders>("cloudPayments"));
        QCOMPARE(enumHash(AssetType::movie), std::hash<std::string_view>{}("movie"));
    }

    void ageLabels_data()
    {
        QTest::addColumn<QString>("rating");
        QTest::addColumn<QString>("label");
        QTest::newRow("G") << "G" << "0+";
        QTest::newRow("PG") << "PG" << "6+";
        QTest::newRow("PG13") << "PG13" << "12+";
        QTest::newRow("R") << "R" << "16+";
        QTest::newRow("NC17") << "NC17" << "18+";
    }
    void ageLabels()
    {
        QFETCH(QString, rating);
        QFETCH(QString, label);
        QCOMPARE(ageLabel(*enumFromRaw<MpaaRating>(rating.toStdString())), label);
    }
};

QTEST_GUILESS_MAIN(TstWireCodec)
#include "tst_wirecodec.moc"
