/*
 * Checks that account, profile and login request payloads decode into the expected values and
 * encode back to the expected JSON. Fixtures are decoded and compared field by field, then a table
 * of small edits to the same fixtures pins down which key each broken payload fails at. That table
 * names its target type as text, which checkVariant looks up in the map below, so rows and map
 * have to agree. The remaining slots cover key order, omitted optionals and round trips.
 */
#include "DtoTestSupport.h"

#include "dto/account/AccountDto.h"
#include "dto/account/AccountExternalLoginRequest.h"
#include "dto/account/ProfileDto.h"

using namespace quenvia;
using namespace quenvia::test;

namespace {

// The keys must match the "type" column of the rows below. An unknown name makes at() throw
// std::out_of_range, which failurePath does not catch, so the test breaks instead of reporting a
// path.
const Decoders &decoders()
{
    // Built on the first call and shared by the rows that follow. Static storage also keeps the
    // returned reference valid.
    static const Decoders d{
        {"account", decoderOf<AccountDto>()},
        {"profiles", decoderOf<std::vector<ProfileDto>>()},
        {"login request", decoderOf<AccountExternalLoginRequest>()},
    };
    return d;
}

} // namespace

// Qt Test runs the private slots as separate tests and calls variants_data() to fill the table for
// variants(). The class has no fields, so a slot never depends on what another one left behind.
class TstAccountDto : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void realisticAnswers()
    {
        const auto account = decodeFixture<AccountDto>("account");
        QCOMPARE(account.createdDate, QDateTime(QDate(2023, 1, 15), QTime(8, 30), Qt::UTC));
        QCOMPARE(account.subscriptions.size(), size_t(1));
        QCOMPARE(account.devices.at(0).id, QStringLiteral("dev-42"));
        QCOMPARE(account.devices.at(0).deviceType, DeviceType::appleTV);
        QCOMPARE(account.devices.at(0).model, QStringLiteral("AppleTV14,1"));
        // The second device carries none of the optional descriptions, so a decoder that began to
        // require one of them would fail on this fixture.
        const DeviceDto &web = account.devices.at(1);
        QVERIFY(!web.name && !web.model && !web.manufacturer && !web.osName && !web.osVersion && !web.appVersion);
        QCOMPARE(account.externalLogins->at(0).provider, QStringLiteral("apple"));
        QCOMPARE(*account.roles, (std::vector<QString>{"user"}));
        QVERIFY(!account.username);

        const auto profiles = decodeFixture<std::vector<ProfileDto>>("profiles");
        QCOMPARE(profiles.size(), size_t(2));
        QVERIFY(!profiles[0].pinCode && !profiles[0].parentLockMpaaRating);
        // An absent rating compares unequal to the enumerator, so this also proves that the value
        // is present.
        QVERIFY(profiles[1].parentLockMpaaRating == MpaaRating::NC17);
        QCOMPARE(profiles[1].pinCode, QStringLiteral("4711"));
        QVERIFY(decodeJson<std::vector<ProfileDto>>("[]").empty());
    }

    void variants_data()
    {
        addVariantColumns();
        const QString ok = QStringLiteral("<decoded>");
        // A function pointer carries no default arguments, so each row spells out its edits and
        // its expected path.
        const auto row = &variantRow;
        // Removing the key, setting it to null and sending an empty array are three different
        // payloads, and external logins accept them all. Devices may be empty but not missing.
        row("without external logins", "account", "account", {"/externalLogins"}, ok);
        row("null external logins", "account", "account", {"/externalLogins=null"}, ok);
        row("empty external logins", "account", "account", {"/externalLogins=[]"}, ok);
        row("empty devices", "account", "account", {"/devices=[]"}, ok);
        row("without devices", "account", "account", {"/devices"}, "devices");
        row("without subscriptions", "account", "account", {"/subscriptions"}, "subscriptions");
        row("null created date", "account", "account", {"/createdDate=null"}, "createdDate");
        row("account id not a UUID", "account", "account", {R"(/id="user-1")"}, "id");
        // Edits use slashes and failures use dots and brackets, both counting from zero:
        // /devices/1/deviceType fails at devices[1].deviceType.
        row("device of unknown type", "account", "account", {R"(/devices/1/deviceType="smartTV")"},
            "devices[1].deviceType");
        // Enum texts are matched by case, so "AppleTV" is refused although the type has an appleTV
        // value.
        row("device type as the box sends it", "account", "account", {R"(/devices/0/deviceType="AppleTV")"},
            "devices[0].deviceType");
        row("device without unique id", "account", "account", {"/devices/0/uniqueId"}, "devices[0].uniqueId");
        row("device date rejected", "account", "account", {R"(/devices/0/lastActivityDate="yesterday")"},
            "devices[0].lastActivityDate");
        row("external login without e-mail", "account", "account", {"/externalLogins/0/providerEmail"},
            "externalLogins[0].providerEmail");
        row("broken subscription", "account", "account", {R"(/subscriptions/0/userSubscription/status="on")"},
            "subscriptions[0].userSubscription.status");
        row("user subscription without payment provider", "account", "account",
            {"/subscriptions/0/userSubscription/paymentProvider"}, "subscriptions[0].userSubscription.paymentProvider");
        // The root of this fixture is an array, so pointers begin with an index and failure paths
        // with a bracket, as in [0].name.
        row("profile nulls", "profiles", "profiles",
            {"/1/pinCode=null", "/1/iconAvatar=null", "/1/isChild=null", "/1/parentLockMpaaRating=null"}, ok);
        row("profile without name", "profiles", "profiles", {"/0/name"}, "[0].name");
        row("profile rating outside the raw values", "profiles", "profiles", {R"(/1/parentLockMpaaRating="18+")"},
            "[1].parentLockMpaaRating");
        // The PIN has to arrive as text: "4711" decodes in the unedited fixture, the number 4711
        // does not.
        row("profile numeric PIN", "profiles", "profiles", {"/1/pinCode=4711"}, "[1].pinCode");
        // The part after # selects the first profile, which is then read as a login request. It
        // needs no edits to fail for want of a token.
        row("login request without token", "login request", "profiles#/0", {}, "idToken");
    }
    void variants() { checkVariant(decoders()); }

    void profileSentBackWithChangedPin()
    {
        // Copied by value, since the decoded vector is a temporary that is gone after this
        // statement.
        ProfileDto profile = decodeFixture<std::vector<ProfileDto>>("profiles").at(0);
        // Optionals that arrive as null are left out when encoding, not written back as null.
        QCOMPARE(keysOf(encodeJson(decodeJson<ProfileDto>(
                     R"({"id":"1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d","name":"M","pinCode":null,"isChild":null})"))),
                 (QStringList{"id", "name"}));
        profile.pinCode = QStringLiteral("0420");
        const QByteArray withPin = encodeJson(profile);
        // The PIN was set last but takes its fixed place in the key order, and its leading zero
        // survives because it is text.
        QCOMPARE(keysOf(withPin), (QStringList{"id", "name", "iconAvatar", "isChild", "pinCode"}));
        QVERIFY(withPin.contains(R"("pinCode":"0420")"));
        // Ids are written in upper case without braces, while lower case is accepted on input, as
        // in the literal above.
        QVERIFY(withPin.contains(R"("id":"1A2B3C4D-5E6F-4A7B-8C9D-0E1F2A3B4C5D")"));
        profile.pinCode.reset();
        QVERIFY(!encodeJson(profile).contains("pinCode"));
        QVERIFY(roundTrips(profile));
    }

    void encodingAndRoundTrips()
    {
        const AccountExternalLoginRequest request(QStringLiteral("eyJ.identity.token"));
        // Compared as whole bytes, so added whitespace or an extra key would fail here.
        QCOMPARE(encodeJson(request), QByteArray(R"({"idToken":"eyJ.identity.token"})"));
        QCOMPARE(decodeJson<AccountExternalLoginRequest>(encodeJson(request)), request);
        const auto account = decodeFixture<AccountDto>("account");
        // There is no username key because the fixture has no username, as checked in
        // realisticAnswers().
        QCOMPARE(keysOf(encodeJson(account)),
                 (QStringList{"id", "email", "emailConfirmed", "phone", "phoneConfirmed", "createdDate", "subscriptions",
                              "devices", "roles", "externalLogins"}));
        QVERIFY(roundTrips(account));
        QVERIFY(roundTrips(decodeFixture<std::vector<ProfileDto>>("profiles")));
    }
};

// Starts a QCoreApplication, so the test needs no display. The .moc include that follows is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstAccountDto)
#include "tst_accountdto.moc"
