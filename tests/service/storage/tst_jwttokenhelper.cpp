/*
 * Pins down how JWT payloads become claims and which error kind each malformed input gives.
 * Payloads are written here as plain JSON, encoded by base64Url and, where a whole token is
 * needed, wrapped by token. Some tests feed a bare segment to decodePayloadPart; the others hand
 * over a full token, and the helper picks the payload out itself. Decoding reports failure by
 * throwing DecodeError, while the lookups of a single claim answer with an empty optional when
 * they have nothing to give.
 */
#include <QTest>

#include "storage/JwtTokenHelper.h"

using namespace quenvia;
using Kind = JwtTokenHelper::DecodeErrors;

// Lets the data tables hold optionals, so that a row can expect no value at all as well as a
// particular one.
Q_DECLARE_METATYPE(std::optional<JwtTokenHelper::DecodeErrors>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Leaves out the trailing '=' unless asked, as JWT segments do; the padded form exists to check
// that decoding accepts both.
QString base64Url(const QByteArray &bytes, bool padded = false)
{
    QByteArray::Base64Options options = QByteArray::Base64UrlEncoding;
    if (!padded)
        options |= QByteArray::OmitTrailingEquals;
    return QString::fromLatin1(bytes.toBase64(options));
}

// The outer pieces stay constant because the tests that use this vary only the payload between
// them.
QString token(const QByteArray &payload)
{
    return QStringLiteral("eyJhbGciOiJIUzI1NiJ9.") + base64Url(payload) + QStringLiteral(".c2lnbmF0dXJl");
}

// An empty result means the segment decoded, so a malformed row that starts to decode shows up as
// a mismatch. Only DecodeError is caught; an exception of another type leaves this function.
std::optional<Kind> failureOf(const QString &segment)
{
    try {
        JwtTokenHelper::decodePayloadPart(segment);
        return std::nullopt;
    } catch (const JwtTokenHelper::DecodeError &e) {
        return e.kind();
    }
}

} // namespace

class TstJwtTokenHelper : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void segmentsDecodeWithAndWithoutPadding_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("padded");
        QTest::addColumn<int>("length");
        // 12, 11 and 10 bytes of JSON encode to 16, 15 and 14 characters, so the decoder has to do
        // without zero, one and two '='. The last row keeps its two, which brings 14 back to 16.
        QTest::newRow("16 chars") << QByteArray(R"({"a":"1234"})") << false << 16;
        QTest::newRow("15 chars") << QByteArray(R"({"a":"123"})") << false << 15;
        QTest::newRow("14 chars") << QByteArray(R"({"a":"12"})") << false << 14;
        QTest::newRow("14 chars, padded") << QByteArray(R"({"a":"12"})") << true << 16;
    }
    void segmentsDecodeWithAndWithoutPadding()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, padded);
        QFETCH(int, length);
        const QString segment = base64Url(payload, padded);
        // Guards the table itself: with a payload of another length the row would no longer cover
        // the padding case it stands for.
        QCOMPARE(segment.size(), length);
        const auto claims = JwtTokenHelper::decodePayloadPart(segment);
        QVERIFY(claims == Json::parse(payload.toStdString()).get<JwtTokenHelper::Claims>());
    }

    void urlAlphabetMatchesStandardAlphabet()
    {
        const QByteArray payload("{\"name\":\"Ёжик ~~~ ???\"}");
        const QString url = base64Url(payload);
        // Only the 62nd and 63rd digits differ between the two alphabets. Without one of them in
        // the text both encodings would be identical and the comparison below would prove nothing.
        QVERIFY(url.contains(QLatin1Char('-')) || url.contains(QLatin1Char('_')));
        const auto claims = JwtTokenHelper::decodePayloadPart(url);
        QVERIFY(claims == JwtTokenHelper::decodePayloadPart(QString::fromLatin1(payload.toBase64())));
        QCOMPARE(QString::fromStdString(claims.at("name").get<std::string>()), QStringLiteral("Ёжик ~~~ ???"));
    }

    void malformedSegmentsFail_data()
    {
        QTest::addColumn<QString>("segment");
        QTest::addColumn<std::optional<Kind>>("failure");
        // No base64 text has a length of 4n+1: here one character is left after three groups of
        // four, and its 6 bits do not fill a byte.
        QTest::newRow("13 chars") << QStringLiteral("eyJhIjoiMTIzI") << std::optional(Kind::badToken);
        QTest::newRow("space") << QStringLiteral("eyJh IjoiMSJ9") << std::optional(Kind::badToken);
        QTest::newRow("line break") << QStringLiteral("eyJhIjoiMSJ9\n") << std::optional(Kind::badToken);
        QTest::newRow("non-ascii") << QStringLiteral("eyJhIjoiMSJ9é") << std::optional(Kind::badToken);
        QTest::newRow("padding inside") << QStringLiteral("ey=hIjoiMSJ9") << std::optional(Kind::badToken);
        QTest::newRow("empty") << QString() << std::optional(Kind::invalidJson);
        QTest::newRow("not json") << base64Url("not json") << std::optional(Kind::invalidJson);
        // A bare string or number is well-formed JSON, yet it is reported like broken text; an
        // array gets a kind of its own, other.
        QTest::newRow("bare string") << base64Url(R"("sub")") << std::optional(Kind::invalidJson);
        QTest::newRow("bare number") << base64Url("42") << std::optional(Kind::invalidJson);
        QTest::newRow("array") << base64Url(R"(["sub"])") << std::optional(Kind::other);
        QTest::newRow("not utf-8") << base64Url("{\"a\":\"\xff\"}") << std::optional(Kind::invalidJson);
        // The brackets balance, so it is the nesting of 2000 levels that is refused, not the
        // syntax.
        QTest::newRow("too deep") << base64Url(QByteArray(2000, '[') + QByteArray(2000, ']'))
                                  << std::optional(Kind::invalidJson);
    }
    void malformedSegmentsFail()
    {
        QFETCH(QString, segment);
        QFETCH(std::optional<Kind>, failure);
        QCOMPARE(failureOf(segment), failure);
    }

    void tokensDecodeTheirSecondPiece_data()
    {
        QTest::addColumn<QString>("jwt");
        QTest::addColumn<std::optional<QString>>("sub");
        const QString payload = base64Url(R"({"sub":"u1"})");
        QTest::newRow("three pieces") << token(R"({"sub":"u1"})") << std::optional<QString>(QStringLiteral("u1"));
        QTest::newRow("no signature") << QStringLiteral("h.") + payload << std::optional<QString>(QStringLiteral("u1"));
        QTest::newRow("two pieces") << QStringLiteral("h.") + payload + QStringLiteral(".")
                                    << std::optional<QString>(QStringLiteral("u1"));
        QTest::newRow("extra pieces") << QStringLiteral("h.") + payload + QStringLiteral(".s.t")
                                      << std::optional<QString>(QStringLiteral("u1"));
        QTest::newRow("garbage header") << QStringLiteral("!!!.") + payload + QStringLiteral(".x")
                                        << std::optional<QString>(QStringLiteral("u1"));
        // A lone piece counts as the header, so nothing is found although its text would decode as
        // a payload.
        QTest::newRow("no dot") << payload << std::optional<QString>();
        // The second piece is used even when it is empty; the good payload in third place does not
        // stand in for it.
        QTest::newRow("empty payload") << QStringLiteral("h..") + payload << std::optional<QString>();
        QTest::newRow("empty") << QString() << std::optional<QString>();
        // A number is not converted to the text "7". To the caller it looks the same as a null or
        // a missing claim.
        QTest::newRow("number claim") << token(R"({"sub":7})") << std::optional<QString>();
        QTest::newRow("null claim") << token(R"({"sub":null})") << std::optional<QString>();
        QTest::newRow("missing claim") << token(R"({"profileId":"p"})") << std::optional<QString>();
        // The claim is there, so the optional is filled, unlike in the rows above. Qt treats a
        // null and an empty QString as equal, so either would pass.
        QTest::newRow("empty claim") << token(R"({"sub":""})") << std::optional<QString>(QString());
    }
    void tokensDecodeTheirSecondPiece()
    {
        QFETCH(QString, jwt);
        QFETCH(std::optional<QString>, sub);
        QCOMPARE(JwtTokenHelper::stringClaim(jwt, "sub"), sub);
    }

    void noPieceIsABadToken()
    {
        // decode throws where stringClaim returns an empty optional for a token without a dot.
        // QFAIL keeps the test from passing when nothing is thrown.
        try {
            JwtTokenHelper::decode(QStringLiteral("justonepiece"));
            QFAIL("decoded");
        } catch (const JwtTokenHelper::DecodeError &e) {
            QCOMPARE(e.kind(), Kind::badToken);
        }
    }

    void claimsKeepTheirJsonShape()
    {
        const QString jwt = token(R"({"subscriptions":["a",{"b":1}],"countryId":7,"flags":{"x":true},"n":null})");
        const auto claims = JwtTokenHelper::decode(jwt);
        // The null claim counts as an entry too: present with a null value, which differs from
        // absent.
        QCOMPARE(claims.size(), size_t(4));
        QVERIFY(claims.at("subscriptions") == Json::parse(R"(["a",{"b":1}])"));
        QVERIFY(claims.at("countryId").is_number_integer());
        QVERIFY(claims.at("flags").at("x") == Json(true));
        QVERIFY(claims.at("n").is_null());
        QVERIFY(JwtTokenHelper::claim(jwt, "countryId") == std::optional<Json>(Json(7)));
        QVERIFY(!JwtTokenHelper::claim(jwt, "missing"));
    }

    void errorsNeverCarryTheToken()
    {
        const QByteArray secret = "secret-claim-value";
        // Fails in three ways: an object that is never closed, an array where an object is
        // expected, and text that is not JSON. A message quoting its input in any of them would
        // expose the claim.
        for (const QString &segment : {base64Url("{\"a\":\"" + secret + "\""), base64Url("[\"" + secret + "\"]"),
                                       base64Url(secret)}) {
            try {
                JwtTokenHelper::decodePayloadPart(segment);
                QFAIL("decoded");
            } catch (const std::exception &e) {
                // Looks for the readable claim and for the encoded segment, since the claim could
                // be decoded back out of the latter.
                QVERIFY(!QByteArray(e.what()).contains(secret));
                QVERIFY(!QString::fromLatin1(e.what()).contains(segment));
            }
        }
    }
};

// No GUI application is created, so the test runs without a display.
QTEST_GUILESS_MAIN(TstJwtTokenHelper)
#include "tst_jwttokenhelper.moc"
