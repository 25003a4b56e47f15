/*
 * Checks how the sign-in types are read from JSON answers and written as JSON request bodies.
 * Fixtures are decoded and compared with known values, then damaged by small edits that must
 * either still decode or fail at a stated path. The edited cases run by table: a row names a
 * decoder by key, and the slot looks it up in the shared decoder map. Request bodies are built in
 * code and checked for key order and exact text, and both directions meet in round trips at the
 * end.
 */
#include "DtoTestSupport.h"

#include "dto/auth/ChangeProfileRequest.h"
#include "dto/auth/DeviceCodeResponse.h"
#include "dto/auth/JwtTokenResponse.h"
#include "dto/auth/LoginPhoneRequest.h"
#include "dto/auth/LoginWithAppleRequest.h"
#include "dto/auth/OnetimeTokenResponse.h"
#include "dto/auth/PhoneCodeRequest.h"
#include "dto/auth/PhoneLoginRequest.h"
#include "dto/auth/RefreshTokenRequest.h"

using namespace quenvia;
using namespace quenvia::test;

namespace {

// Maps the type name used in the test tables to a decoder for that type. A row's type text has to
// match a key here exactly. The map is a local static, so it is built on the first call and then
// shared by the table-driven slots.
const Decoders &decoders()
{
    static const Decoders d{
        {"token", decoderOf<JwtTokenResponse>()},
        {"status", decoderOf<std::optional<JwtTokenResponse>>()},
        {"device code", decoderOf<DeviceCodeResponse>()},
        {"one-time token", decoderOf<OnetimeTokenResponse>()},
        {"device", decoderOf<DeviceInfo>()},
    };
    return d;
}

// Builds a sample device for the request bodies. Called without an argument it carries an app
// version; passing std::nullopt gives a device without one, which is how the optional key is
// tested.
DeviceInfo box(std::optional<QString> appVersion = QStringLiteral("1.0.0"))
{
    return DeviceInfo(QStringLiteral("A0B1C2D3-E4F5-4A6B-8C7D-9E0F1A2B3C4D"), QStringLiteral("AppleTV"),
                      QStringLiteral("Гостиная"), QStringLiteral("AppleTV14,1"), QStringLiteral("Apple"),
                      QStringLiteral("tvOS"), QStringLiteral("17.2"), std::move(appVersion));
}

// Expected keys of an encoded device, in the order they are written. The optional appVersion is
// left out here because it is appended at the end when present.
const QStringList kDeviceKeys{"uniqueId", "deviceType", "name", "model", "manufacturer", "osName", "osVersion"};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once per row.
class TstAuthDto : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answers()
    {
        const auto token = decodeFixture<JwtTokenResponse>("token");
        QCOMPARE(token.refreshToken, QStringLiteral("REFRESH-SECRET-42"));
        QCOMPARE(token.expiresIn, QDateTime(QDate(2024, 3, 2), QTime(10, 0), Qt::UTC));

        // A JSON null gives an empty optional, while a full object gives the same value as
        // decoding the token type directly.
        QVERIFY(!decodeJson<std::optional<JwtTokenResponse>>("null"));
        QCOMPARE(decodeJson<std::optional<JwtTokenResponse>>(bytesOf(fixtureJson("token"))), token);

        const auto code = decodeFixture<DeviceCodeResponse>("device_code");
        QCOMPARE(code.code, QStringLiteral("K7M2Q9"));
        QCOMPARE(code.device.deviceType, QStringLiteral("AppleTV"));
        QVERIFY(!code.device.appVersion);

        const auto onetime = decodeFixture<OnetimeTokenResponse>("onetime_token");
        QCOMPARE(onetime.userId, QStringLiteral("8b9c0d1e-2f3a-4b4c-9d5e-6f7a8b9c0d1e"));
    }

    void variants_data()
    {
        addVariantColumns();
        const QString ok = QStringLiteral("<decoded>");
        const auto row = &variantRow;
        // An edit with only a path removes that member; one with "=value" replaces it with the
        // JSON after the sign. The last column is the path of the expected failure, or the
        // <decoded> mark when decoding must succeed.
        row("token without issue date", "token", "token", {"/issuedAt"}, "issuedAt");
        row("token null expiry", "token", "token", {"/expiresIn=null"}, "expiresIn");
        row("token numeric refresh token", "token", "token", {"/refreshToken=42"}, "refreshToken");
        // Being optional covers a null answer, not a partial one: an object without its access
        // token fails instead of becoming an empty status.
        row("status object must be complete", "status", "token", {"/accessToken"}, "accessToken");
        row("device code without device id", "device code", "device_code", {"/device/uniqueId"}, "device.uniqueId");
        row("device code date rejected", "device code", "device_code", {R"(/expireDate="soon")"}, "expireDate");
        row("one-time token without token", "one-time token", "onetime_token", {"/token"}, "token");
        // The part after # picks an object inside the fixture, so edits and failure paths start
        // from the device. The next row therefore expects osVersion, not device.osVersion.
        row("device null app version", "device", "device_code#/device", {"/appVersion=null"}, ok);
        row("device without OS version", "device", "device_code#/device", {"/osVersion"}, "osVersion");
    }
    void variants() { checkVariant(decoders()); }

    // Tokens and codes never reach an error text, whatever fails next to them.
    void secretsStayOutOfErrors_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("edits");
        // The rows place a secret inside the value that fails, as an array element, as a date text
        // or as an object key, so an error message quoting the bad input would be caught.
        QTest::newRow("token wrong kind") << "token" << "token" << QStringList{R"(/accessToken=["REFRESH-SECRET-42"])"};
        QTest::newRow("date next to tokens") << "token" << "token" << QStringList{R"(/issuedAt="REFRESH-SECRET-42")"};
        QTest::newRow("one-time token") << "one-time token" << "onetime_token" << QStringList{"/expireDate"};
        QTest::newRow("code") << "device code" << "device_code" << QStringList{R"(/device/osName={"K7M2Q9":1})"};
    }
    void secretsStayOutOfErrors()
    {
        QFETCH(QString, type);
        QFETCH(QString, fixture);
        QFETCH(QStringList, edits);
        try {
            decoders().at(type)(bytesOf(edited(fixtureJson(fixture), edits)));
            QFAIL("decoded");
        } catch (const DecodingError &e) {
            const QByteArray text = e.what();
            // Fragments are searched rather than whole secrets, so a shortened quote is found too:
            // SECRET matches any text holding REFRESH-SECRET-42.
            for (const char *secret : {"SECRET", "K7M2Q9", "eyJ"})
                QVERIFY2(!text.contains(secret), text.constData());
        }
    }

    void requestBodies()
    {
        // A missing app version drops the key altogether; it is not written as null.
        QCOMPARE(keysOf(encodeJson(box(std::nullopt))), kDeviceKeys);
        QCOMPARE(keysOf(encodeJson(box())), kDeviceKeys + QStringList{"appVersion"});
        QVERIFY(encodeJson(box()).contains(R"("deviceType":"AppleTV","name":"Гостиная","model":"AppleTV14,1","manufacturer":"Apple")"));

        const RefreshTokenRequest refresh(QStringLiteral("access"), QString(), box());
        // An empty refresh token is still written.
        QVERIFY(encodeJson(refresh).startsWith("{\"accessToken\":\"access\",\"refreshToken\":\"\","));
        QCOMPARE(keysOf(encodeJson(refresh)), (QStringList{"accessToken", "refreshToken", "device"}));

        const LoginWithAppleRequest apple(QStringLiteral("identity"), box());
        QCOMPARE(keysOf(encodeJson(apple)), (QStringList{"idToken", "device"}));

        const LoginPhoneRequest phone(QStringLiteral("+79123456789"), QStringLiteral("0042"), box());
        // The code is text, so 0042 keeps its leading zeros; as a number it would shrink to 42.
        QVERIFY(encodeJson(phone).startsWith("{\"phone\":\"+79123456789\",\"code\":\"0042\",\"device\":{"));

        const ChangeProfileRequest change(QUuid::fromString(QStringLiteral("1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d")));
        // The id is given in lower case and must be written in upper case, without the braces
        // QUuid adds by default.
        QCOMPARE(encodeJson(change), QByteArray(R"({"id":"1A2B3C4D-5E6F-4A7B-8C9D-0E1F2A3B4C5D"})"));

        const PhoneLoginRequest login(QStringLiteral("+7"), QStringLiteral("1"), QStringLiteral("dev"));
        QCOMPARE(encodeJson(login), QByteArray(R"({"phone":"+7","code":"1","deviceId":"dev"})"));
        QCOMPARE(encodeJson(PhoneCodeRequest(QStringLiteral("+7"))), QByteArray(R"({"phone":"+7"})"));

        QVERIFY(roundTrips(refresh));
        QVERIFY(roundTrips(apple));
        QVERIFY(roundTrips(phone));
        QVERIFY(roundTrips(change));
        QVERIFY(roundTrips(login));
        QVERIFY(roundTrips(box(std::nullopt)));
        QVERIFY(roundTrips(decodeFixture<JwtTokenResponse>("token")));
        QVERIFY(roundTrips(decodeFixture<DeviceCodeResponse>("device_code")));
        QVERIFY(roundTrips(decodeFixture<OnetimeTokenResponse>("onetime_token")));
    }
};

// The tests need no GUI, so a core application is enough. The moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TstAuthDto)
#include "tst_authdto.moc"
