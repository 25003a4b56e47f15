/*
 * Calls REST clients against a scripted server and checks both sides of each exchange: the request
 * as it went out and the answer after decoding. One table drives most of it: a row holds the
 * expected request, the answer to script, and a closure that calls a client and reduces its result
 * to text. That reduction lets a single test body serve clients with unrelated result types. The
 * table is built once, before the data-driven test asks for its rows, and closures send nothing
 * until that test runs them. A separate test covers bad answers and a server error, which the
 * table does not.
 */
#include <QFile>
#include <QTest>

#include "ApiTestSupport.h"
#include "Fixtures.h"
#include "api/AccountApiClient.h"
#include "api/AssetApiClient.h"
#include "api/AssetCollectionApiClient.h"
#include "api/AuthApiClient.h"
#include "api/BookmarksApiClient.h"
#include "api/ChannelApiClient.h"
#include "api/ContentComplaintApiClient.h"
#include "api/CountryApiClient.h"
#include "api/EpgApiClient.h"
#include "api/FavoritesApiClient.h"
#include "api/MainSectionApiClient.h"
#include "api/PersonApiClient.h"
#include "api/SearchApiClient.h"
#include "api/SubscriptionApiClient.h"
#include "api/WatchedApiClient.h"

#include <functional>

using namespace quenvia;
using namespace quenvia::test;

namespace {

// Written in lower case here and in upper case in A and B. QUuid parses either case but prints
// lower case with braces by default, so the rows pass only if the clients format ids as bare
// upper-case text.
const QUuid idA = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
const QUuid idB = QUuid::fromString(QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7"));
// The same ids as idA and idB, as they must appear on the wire. They are std::string so that rows
// can join them with literals; change an id and its twin together.
const std::string A = "0F8FAD5B-D9CB-469F-A165-70867728950E";
const std::string B = "7C9E6679-7425-40DE-944B-E07FC1F90AE7";

// Turns a fixture that is a bare list into a page object. The total is taken from the list itself,
// so a list of two gives totalCount 2 with both items. The fixture must be a JSON array, since the
// size of an object would count its members.
QByteArray pageOf(const QString &items)
{
    const Json list = Json::parse(fixture(items).toStdString());
    return QByteArray::fromStdString(Json{{"totalCount", list.size()}, {"items", list}}.dump());
}

// Builds the device that the auth rows send. Its values must agree with deviceJson, or with
// deviceJsonWithoutVersion when withVersion is false.
DeviceInfo device(bool withVersion = true)
{
    // The arguments are positional and nearly all strings, so swapping two still compiles. Their
    // order follows the keys of deviceJson: id, type, name, model, manufacturer, OS name, OS
    // version, app version.
    return DeviceInfo(QStringLiteral("A0B1C2D3-E4F5-4A6B-8C7D-9E0F1A2B3C4D"), QStringLiteral("AppleTV"),
                      QStringLiteral("Гостиная"), QStringLiteral("AppleTV14,1"), QStringLiteral("Apple"),
                      QStringLiteral("tvOS"), QStringLiteral("17.2"),
                      withVersion ? std::optional<QString>(QStringLiteral("1.0.0")) : std::nullopt);
}

// Adjacent raw literals join into one object. Some rows send it as the whole body and others nest
// it under "device", so it must stay a complete JSON object.
const std::string deviceJson =
    R"({"uniqueId":"A0B1C2D3-E4F5-4A6B-8C7D-9E0F1A2B3C4D","deviceType":"AppleTV","name":"Гостиная",)"
    R"("model":"AppleTV14,1","manufacturer":"Apple","osName":"tvOS","osVersion":"17.2","appVersion":"1.0.0"})";
// Here appVersion is missing rather than null. The bodies are compared as parsed JSON, where a
// null member and a missing one differ, so a client that sent null would fail.
const std::string deviceJsonWithoutVersion =
    R"({"uniqueId":"A0B1C2D3-E4F5-4A6B-8C7D-9E0F1A2B3C4D","deviceType":"AppleTV","name":"Гостиная",)"
    R"("model":"AppleTV14,1","manufacturer":"Apple","osName":"tvOS","osVersion":"17.2"})";

// Takes the first profile of the fixture, which therefore must not be an empty list. The
// saveProfile row spells out this profile's other members by hand, so editing the fixture's first
// entry means editing that row too.
ProfileDto profileWithoutPin()
{
    auto profiles = decodeJson<std::vector<ProfileDto>>(fixture(QStringLiteral("profiles.json")));
    ProfileDto profile = profiles.front();
    // Clears the PIN whatever the fixture holds, so the row tests an absent optional.
    profile.pinCode.reset();
    return profile;
}

// Converting to UTC first makes the text independent of the machine's time zone and ends it in Z.
// Half past eight UTC on 15 January 2023 becomes 2023-01-15T08:30:00.000Z.
QString iso(const QDateTime &date)
{
    return date.toUTC().toString(Qt::ISODateWithMs);
}

// Awaits a task of any result type and lets describe pick the text to compare, so every row can
// share one closure type. Both parameters are taken by value because callers pass temporaries: the
// coroutine frame keeps its own copies, where references would dangle after the first suspension.
// The client in each closure is a temporary too, gone once the closure returns.
template <class T, class F>
QCoro::Task<QString> summarize(QCoro::Task<T> task, F describe)
{
    // If the task throws, the exception leaves through this co_await and describe is never run, so
    // describe only has to handle decoded values.
    const T value = co_await task;
    co_return describe(value);
}

// The counterpart of summarize for calls that report plain success. A false result becomes "not
// sent", so a failed call shows up as a readable mismatch with the expected "sent".
QCoro::Task<QString> delivered(QCoro::Task<bool> task)
{
    const bool ok = co_await task;
    co_return ok ? QStringLiteral("sent") : QStringLiteral("not sent");
}

// Works for any container with size(), so the same helper serves bare lists and the items of a
// page.
template <class T>
QString count(const T &list)
{
    return QString::number(list.size());
}

// One row of the table. It is an aggregate that endpoints() fills by position, so reordering or
// inserting a field means changing every row.
struct Endpoint
{
    // Becomes the Qt Test row name, so it should be unique and say which case the row covers.
    const char *name;
    std::string method;
    std::string path;
    // Compared as undecoded text, so escapes and key order both count. Rows with several keys list
    // them alphabetically, and a comma between ids appears as %2C.
    std::string rawQuery;
    // The JSON body the server must receive; empty: no body at all.
    std::string body;
    // The bytes the scripted server sends back as the answer to this row's request.
    QByteArray answer;
    // Kept as a function so that the request starts only when endpoint() calls it, after the
    // answer has been scripted. A task stored here would already belong to a running call.
    std::function<QCoro::Task<QString>()> call;
    // The text that call must produce. It usually covers one telling detail of the answer, such as
    // a count, a title or a date, not the whole decoded object.
    QString expected;
};

// Reads the fixtures while building the rows, so a missing or malformed one shows up here and not
// in a single row. Some expected texts are literals. Others are decoded from the same fixture with
// the clients' date rule, so they follow edits to the fixture but cannot reveal a decoding mistake
// shared by both sides.
std::vector<Endpoint> endpoints()
{
    // The answer for calls where only success matters and no content is read.
    const auto ok = QByteArray("{}");
    // Fixed in UTC so that the getSchedule query is the same on every machine. One day is added
    // for the end, giving 2024-03-02T00:00:00.000Z, with each colon escaped as %3A.
    const auto schedStart = QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC);
    return {
        // Account
        {"getProfiles", "GET", "/v1/account/profiles", "", "", fixture("profiles.json"),
         [] { return summarize(AccountApiClient().getProfiles(), [](const auto &v) { return count(v); }); }, "2"},
        {"getAccount", "GET", "/v1/account", "", "", fixture("account.json"),
         [] { return summarize(AccountApiClient().getAccount(), [](const AccountDto &v) { return iso(v.createdDate); }); },
         "2023-01-15T08:30:00.000Z"},
        {"getDevices", "GET", "/v1/account/devices", "", "", fixture("account.json#/devices"),
         [] { return summarize(AccountApiClient().getDevices(), [](const auto &v) { return count(v); }); },
         "2"},
        {"getAccountSubscriptions", "GET", "/v1/account/subscriptions", "", "", fixture("subscriptions.json"),
         [] { return summarize(AccountApiClient().getSubscriptions(), [](const auto &v) { return count(v); }); }, "2"},
        {"connectApple", "POST", "/v1/account/external-logins/apple/connect", "", R"({"idToken":"apple-id"})", ok,
         [] { return delivered(AccountApiClient().connectApple(QStringLiteral("apple-id"))); }, "sent"},
        {"disconnectApple", "POST", "/v1/account/external-logins/apple/disconnect", "", "", ok,
         [] { return delivered(AccountApiClient().disconnectApple()); }, "sent"},
        {"deleteProfile", "DELETE", "/v1/account/profiles/" + A, "", "", ok,
         [] { return delivered(AccountApiClient().deleteProfile(idA)); }, "sent"},
        {"changeProfile: exactly one key", "POST", "/v1/account/devices/change-profile", "", R"({"id":")" + A + "\"}",
         ok, [] { return delivered(AccountApiClient().changeProfile(idA)); }, "sent"},
        // No pinCode key at all: an absent member is left out, not sent as null.
        {"saveProfile without PIN code", "POST", "/v1/account/profiles", "",
         R"({"id":"1A2B3C4D-5E6F-4A7B-8C9D-0E1F2A3B4C5D","name":"Мама","iconAvatar":"avatar-3","isChild":false})",
         ok, [] { return delivered(AccountApiClient().saveProfile(profileWithoutPin())); }, "sent"},
        {"sendPin", "POST", "/v1/account/profiles/" + A + "/send-pin/phone", "", "", ok,
         [] { return delivered(AccountApiClient().sendPin(idA)); }, "sent"},

        // Assets
        {"getAsset", "GET", "/v1/assets/" + A, "", "", fixture("asset_film.json"),
         [] { return summarize(AssetApiClient().getAsset(idA), [](const AssetDto &v) { return v.title; }); },
         decodeJson<AssetDto>(fixture("asset_film.json"), BaseApiClient::dateRule()).title},
        {"getRelated: relation always sent", "GET", "/v1/assets/" + A + "/related", "relationType=similar", "",
         fixture("asset_page.json"),
         [] {
             // Reads the total reported by the server, 120, while the next row counts the items
             // actually in the same page, 3. Together they show that the two values are not
             // confused.
             return summarize(AssetApiClient().getRelated(idA, AssetRelationType::similar),
                              [](const auto &v) { return QString::number(v.totalCount); });
         },
         "120"},
        {"getRelated with a page", "GET", "/v1/assets/" + A + "/related", "relationType=sequel&skip=0&take=10", "",
         fixture("asset_page.json"),
         [] {
             // A skip of 0 is a given value, not an absent one, so skip=0 must be in the query.
             return summarize(AssetApiClient().getRelated(idA, AssetRelationType::sequel, 0, 10),
                              [](const auto &v) { return count(v.items); });
         },
         "3"},
        {"getAssets without a kind", "GET", "/v1/assets", "", "", fixture("asset_page.json"),
         [] { return summarize(AssetApiClient().getAssets(), [](const auto &v) { return count(v.items); }); },
         "3"},
        {"getAssets of serials: the kind is the path", "GET", "/v1/assets/serials",
         "genreId=5&ids=" + A + "%2C" + B + "&orderBy=title&skip=0&take=20", "", fixture("asset_page.json"),
         [] {
             // The arguments run kind, skip, take, order, genre, ids, while the query is
             // alphabetical. The two ids form a single ids value joined by an escaped comma.
             return summarize(AssetApiClient().getAssets(AssetListItemTypeDto::serial, 0, 20, QStringLiteral("title"),
                                                         5, std::vector<QUuid>{idA, idB}),
                              [](const auto &v) { return count(v.items); });
         },
         "3"},
        {"getAssets of movies with an empty id list", "GET", "/v1/assets/movies", "ids=", "",
         fixture("asset_page.json"),
         [] {
             // Each {} is an absent optional and leaves its key out. The empty vector is a present
             // value and is sent as "ids=", so "no filter" and "filter by nothing" stay distinct
             // requests.
             return summarize(AssetApiClient().getAssets(AssetListItemTypeDto::movie, {}, {}, {}, {}, std::vector<QUuid>{}),
                              [](const auto &v) { return count(v.items); });
         },
         "3"},
        {"getStream", "GET", "/v1/assets/" + A + "/stream", "", "", fixture("asset_stream.json"),
         [] {
             // A missing content address becomes "-", which fails the comparison visibly instead
             // of dereferencing an empty optional.
             return summarize(AssetApiClient().getStream(idA), [](const AssetStreamDto &v) { return v.content.value_or("-"); });
         },
         "https://media.example.com/vod/the-long-road/master.m3u8?token=abc"},

        // Collections
        {"getCollections", "GET", "/v1/assets/collections", "includeAssets=3&orderBy=title&skip=0&take=10&type=movie", "",
         "{\"totalCount\":1,\"items\":[" + fixture("collection.json") + "]}",
         [] {
             // Here the kind travels in the query as type=movie, unlike getAssets, where it
             // selects the path. The answer is wrapped by hand because the fixture is a single
             // object and pageOf needs a list.
             return summarize(AssetCollectionApiClient().getCollections(AssetListItemTypeDto::movie, 0, 10,
                                                                        QStringLiteral("title"), 3),
                              [](const auto &v) { return v.items.front().title; });
         },
         decodeJson<AssetCollectionDto>(fixture("collection.json"), BaseApiClient::dateRule()).title},
        {"getCollectionById", "GET", "/v1/assets/collections/42", "includeAssets=12", "", fixture("collection.json"),
         [] {
             return summarize(AssetCollectionApiClient().getCollectionById(42, 12),
                              [](const AssetCollectionDto &v) { return v.uri; });
         },
         decodeJson<AssetCollectionDto>(fixture("collection.json"), BaseApiClient::dateRule()).uri},
        {"getCollectionByKey: key escaped as one segment", "GET",
         "/v1/assets/collections/%D0%BD%D0%BE%D0%B2%D0%BE%D0%B5%202024%2F1", "", "", fixture("collection.json"),
         [] {
             // The key is encoded as UTF-8 and then percent-escaped. Its slash must become %2F, as
             // a bare one would split the key into two path segments.
             return summarize(AssetCollectionApiClient().getCollectionByKey(QStringLiteral("новое 2024/1")),
                              [](const AssetCollectionDto &v) { return v.uri; });
         },
         decodeJson<AssetCollectionDto>(fixture("collection.json"), BaseApiClient::dateRule()).uri},
        {"getCollectionContent", "GET", "/v1/assets/collections/" + A + "/content", "type=serial", "",
         fixture("collection_content.json"),
         [] {
             return summarize(AssetCollectionApiClient().getCollectionContent(idA, AssetListItemTypeDto::serial),
                              [](const auto &v) { return QString::number(v.totalCount); });
         },
         "2"},
        {"getCollectionContentByKey: kind by case name", "GET", "/v1/assets/collections/new/content",
         "skip=0&take=24&type=movie", "", fixture("collection_content.json"),
         [] {
             // The type value is the enumerator's own name, movie, and not the plural used in the
             // getAssets path.
             return summarize(AssetCollectionApiClient().getCollectionContentByKey(QStringLiteral("new"),
                                                                                   AssetListItemTypeDto::movie, 0, 24),
                              [](const auto &v) { return QString::number(v.totalCount); });
         },
         "2"},

        // Auth
        {"loginByPhone", "POST", "/v1/auth/login/phone", "",
         R"({"phone":"+79123456789","code":"1234","device":)" + deviceJson + "}", fixture("token.json"),
         [] {
             // Despite its name, expiresIn is handled as a point in time and not as a number of
             // seconds. With this fixture it falls one day after issuedAt.
             return summarize(AuthApiClient().loginByPhone(QStringLiteral("+79123456789"), QStringLiteral("1234"), device()),
                              [](const JwtTokenResponse &v) { return iso(v.expiresIn); });
         },
         "2024-03-02T10:00:00.000Z"},
        {"loginWithApple: device without app version", "POST", "/v1/auth/login/apple", "",
         R"({"idToken":"apple-id","device":)" + deviceJsonWithoutVersion + "}", fixture("token.json"),
         [] {
             // Passing false leaves out the app version, which pairs this call with
             // deviceJsonWithoutVersion in the expected body.
             return summarize(AuthApiClient().loginWithApple(QStringLiteral("apple-id"), device(false)),
                              [](const JwtTokenResponse &v) { return iso(v.issuedAt); });
         },
         "2024-03-01T10:00:00.000Z"},
        {"refreshToken", "POST", "/v1/auth/refresh-token", "",
         R"({"accessToken":"old-access","refreshToken":"old-refresh","device":)" + deviceJson + "}",
         fixture("token.json"),
         [] {
             return summarize(AuthApiClient().refreshToken(QStringLiteral("old-access"), QStringLiteral("old-refresh"),
                                                           device()),
                              [](const JwtTokenResponse &v) { return iso(v.issuedAt); });
         },
         "2024-03-01T10:00:00.000Z"},
        {"generateDeviceCode: the device is the body", "POST", "/v1/auth/device-codes/generate", "", deviceJson,
         fixture("device_code.json"),
         [] {
             // Joins the code and its expiry with a space so that one comparison covers both
             // fields.
             return summarize(AuthApiClient().generateDeviceCode(device()),
                              [](const DeviceCodeResponse &v) { return v.code + QLatin1Char(' ') + iso(v.expireDate); });
         },
         "K7M2Q9 2024-03-01T10:15:00.000Z"},
        {"checkDeviceCodeStatus: null is no token", "POST", "/v1/auth/device-codes/status", "", deviceJson, "null",
         [] {
             // A JSON null is a valid answer here and decodes to an empty optional, giving "none".
             // The next row sends a token pair to the same path and expects a value.
             return summarize(AuthApiClient().checkDeviceCodeStatus(device()),
                              [](const auto &v) { return v ? iso(v->issuedAt) : QStringLiteral("none"); });
         },
         "none"},
        {"checkDeviceCodeStatus: a pair", "POST", "/v1/auth/device-codes/status", "", deviceJson, fixture("token.json"),
         [] {
             return summarize(AuthApiClient().checkDeviceCodeStatus(device()),
                              [](const auto &v) { return v ? iso(v->issuedAt) : QStringLiteral("none"); });
         },
         "2024-03-01T10:00:00.000Z"},
        {"generateOnetimeToken", "GET", "/v1/auth/generate/onetime-token", "", "", fixture("onetime_token.json"),
         [] {
             return summarize(AuthApiClient().generateOnetimeToken(),
                              [](const OnetimeTokenResponse &v) { return iso(v.expireDate); });
         },
         iso(decodeJson<OnetimeTokenResponse>(fixture("onetime_token.json"), BaseApiClient::dateRule()).expireDate)},
        {"sendPhoneCode", "POST", "/v1/auth/send-phone-code", "", R"({"phone":"+79123456789"})", ok,
         [] { return delivered(AuthApiClient().sendPhoneCode(QStringLiteral("+79123456789"))); }, "sent"},
        {"sendSmsCode", "POST", "/v1/auth/send-sms-code", "", R"({"phone":"+79123456789"})", ok,
         [] { return delivered(AuthApiClient().sendSmsCode(QStringLiteral("+79123456789"))); }, "sent"},
        {"sendWhatsappCode", "POST", "/v1/auth/send-whatsapp-code", "", R"({"phone":"+79123456789"})", ok,
         [] { return delivered(AuthApiClient().sendWhatsappCode(QStringLiteral("+79123456789"))); }, "sent"},

        // Bookmarks
        {"saveBookmark at zero", "POST", "/v1/bookmarks/assets/" + A, "", R"({"position":0})", ok,
         [] { return delivered(BookmarksApiClient().saveBookmark(idA, 0)); }, "sent"},
        {"getBookmark", "GET", "/v1/bookmarks/assets/" + A, "", "", fixture("activity.json#/bookmarks"),
         [] {
             // The answer is a list even for one asset, so the first entry is read. The fixture
             // list must not be empty.
             return summarize(BookmarksApiClient().getBookmark(idA),
                              [](const auto &v) { return QString::number(v.front().position); });
         },
         "1260"},
        {"getBookmarks with every argument", "GET", "/v1/bookmarks/assets", "groupBySerials=false&ids=" + A + "&skip=0&take=10",
         "", pageOf("activity.json#/bookmarks"),
         [] {
             // An explicit false is sent as groupBySerials=false. Only an argument that is not
             // given drops its key, as the next row shows.
             return summarize(BookmarksApiClient().getBookmarks(std::vector<QUuid>{idA}, false, 0, 10),
                              [](const auto &v) { return count(v.items); });
         },
         "2"},
        {"getBookmarks without arguments", "GET", "/v1/bookmarks/assets", "", "", pageOf("activity.json#/bookmarks"),
         [] { return summarize(BookmarksApiClient().getBookmarks(), [](const auto &v) { return count(v.items); }); }, "2"},

        // Channels
        {"getChannels without ids", "GET", "/v1/channels", "", "", fixture("channels.json"),
         [] { return summarize(ChannelApiClient().getChannels(), [](const auto &v) { return count(v.items); }); },
         "2"},
        {"getChannels with an empty list", "GET", "/v1/channels", "ids=", "", fixture("channels.json"),
         [] {
             // As with getAssets, an empty list still sends "ids=", while the row above passes no
             // list and has no query at all.
             return summarize(ChannelApiClient().getChannels(std::vector<QUuid>{}), [](const auto &v) { return count(v.items); });
         },
         "2"},
        {"getGenres", "GET", "/v1/channels/genres", "", "", fixture("channel_genres.json"),
         [] { return summarize(ChannelApiClient().getGenres(), [](const auto &v) { return QString::number(v.totalCount); }); },
         "2"},
        {"getChannelStream: id as given", "GET", "/v1/tv-channels/" + A + "/stream", "", "", fixture("channel_stream.json"),
         [] {
             // The id is passed as a string and must arrive unchanged. This call goes to
             // /v1/tv-channels, while the other channel rows use /v1/channels.
             return summarize(ChannelApiClient().getChannelStream(QString::fromStdString(A)),
                              [](const ChannelStreamDto &v) { return v.url.value_or("-"); });
         },
         "https://live.example.com/ch/1"},
        {"getChannel: id in the query", "GET", "/v1/channels", "id=" + A, "", fixture("channels.json#/items/0"),
         [] { return summarize(ChannelApiClient().getChannel(idA), [](const ChannelDto &v) { return v.title; }); },
         decodeJson<ChannelDto>(fixture("channels.json#/items/0"), BaseApiClient::dateRule()).title},
        {"getPopularChannels", "GET", "/v1/channels/popular1", "", "", fixture("channels.json"),
         [] { return summarize(ChannelApiClient().getPopularChannels(), [](const auto &v) { return count(v.items); }); },
         "2"},

        // Complaints
        {"sendVodComplaint without description", "POST", "/v1/complaints/vod", "",
         R"({"itemId":")" + A + R"(","complaintType":"noSound"})", ok,
         [] { return delivered(ContentComplaintApiClient().sendVodComplaint(idA, ComplaintType::noSound)); }, "sent"},
        {"sendTvComplaint with description", "POST", "/v1/complaints/tv", "",
         R"({"itemId":")" + A + R"(","complaintType":"videoAndSoundDesync","description":"звук отстаёт"})", ok,
         [] {
             return delivered(ContentComplaintApiClient().sendTvComplaint(idA, ComplaintType::videoAndSoundDesync,
                                                                          QStringLiteral("звук отстаёт")));
         },
         "sent"},

        // Countries
        {"getCountries", "GET", "/v1/countries", "withAssets=true", "", fixture("countries.json"),
         [] { return summarize(CountryApiClient().getCountries(true), [](const auto &v) { return count(v.items); }); },
         "3"},

        // Programme guide
        {"getOnAir", "GET", "/v1/epg/on-air", "channelIds=" + A + "%2C" + B, "", fixture("epg_on_air.json"),
         [] {
             // This endpoint answers with a bare list, while getSchedule expects a page. That is
             // why getSchedule wraps the same fixture with pageOf.
             return summarize(EpgApiClient().getOnAir({idA, idB}), [](const auto &v) { return iso(v.front().startDate); });
         },
         "2024-03-01T18:00:00.000Z"},
        {"getOnAir with no channels", "GET", "/v1/epg/on-air", "channelIds=", "", "[]",
         [] { return summarize(EpgApiClient().getOnAir({}), [](const auto &v) { return count(v); }); }, "0"},
        {"getSchedule", "GET", "/v1/epg/schedule",
         "channelIds=" + A + "&endDate=2024-03-02T00%3A00%3A00.000Z&startDate=2024-03-01T00%3A00%3A00.000Z", "",
         pageOf("epg_on_air.json"),
         [schedStart] {
             // schedStart is captured by value because the closure is stored in the table and runs
             // long after endpoints() has returned.
             return summarize(EpgApiClient().getSchedule({idA}, schedStart, schedStart.addDays(1)),
                              [](const auto &v) { return QString::number(v.totalCount); });
         },
         "2"},

        // Favourites
        {"addFavorite", "POST", "/v1/favorites/assets/" + A, "", "", ok,
         [] { return delivered(FavoritesApiClient().addFavorite(idA)); }, "sent"},
        {"removeFavorite", "DELETE", "/v1/favorites/assets/" + A, "", "", ok,
         [] { return delivered(FavoritesApiClient().removeFavorite(idA)); }, "sent"},
        {"getFavorites: query fixed in the path", "GET", "/v1/favorites/assets", "skip=0", "",
         fixture("activity.json#/favorites"),
         [] {
             // No argument is passed, yet skip=0 is expected in the query, unlike other list
             // calls, which send nothing by default.
             return summarize(FavoritesApiClient().getFavorites(), [](const auto &v) { return iso(v.items.front().createDate); });
         },
         "2024-01-05T09:00:00.000Z"},

        // Watch history
        {"setWatched", "POST", "/v1/watched/assets/" + A, "", R"({"totalDuration":5400})", fixture("asset_film.json"),
         [] { return summarize(WatchedApiClient().setWatched(idA, 5400), [](const AssetDto &v) { return v.title; }); },
         decodeJson<AssetDto>(fixture("asset_film.json"), BaseApiClient::dateRule()).title},
        {"getWatched", "GET", "/v1/watched/assets/" + A, "", "", fixture("activity.json#/watched"),
         [] {
             return summarize(WatchedApiClient().getWatched(idA), [](const auto &v) { return iso(v.front().lastDate); });
         },
         "2024-03-01T20:40:00.000Z"},
        {"getWatchedList without arguments", "GET", "/v1/watched/assets", "", "", pageOf("activity.json#/watched"),
         [] { return summarize(WatchedApiClient().getWatchedList(), [](const auto &v) { return count(v.items); }); }, "2"},
        {"getWatchedList with every argument", "GET", "/v1/watched/assets",
         "groupBySerials=true&ids=" + A + "%2C" + B + "&skip=0&take=5", "", pageOf("activity.json#/watched"),
         [] {
             return summarize(WatchedApiClient().getWatchedList(std::vector<QUuid>{idA, idB}, true, 0, 5),
                              [](const auto &v) { return count(v.items); });
         },
         "2"},

        // Main sections
        {"getSections keeps the trailing slash", "GET", "/v1/main-sections/", "", "", fixture("main_sections.json"),
         [] { return summarize(MainSectionApiClient().getSections(), [](const auto &v) { return v.front().id; }); }, "main"},
        {"getItemsets", "GET", "/v1/main-sections/main/itemsets", "includeContent=12&skip=0&take=5", "",
         fixture("itemsets_page.json"),
         [] {
             // The last two arguments are take and the number of content items: 5 and 12 become
             // take=5 and includeContent=12.
             return summarize(MainSectionApiClient().getItemsets(QStringLiteral("main"), 0, 5, 12),
                              [](const auto &v) { return v.items.front().uri; });
         },
         "new-films"},
        {"getItemsets without a page", "GET", "/v1/main-sections/main/itemsets", "", "", fixture("itemsets_page.json"),
         [] {
             return summarize(MainSectionApiClient().getItemsets(QStringLiteral("main")),
                              [](const auto &v) { return QString::number(v.totalCount); });
         },
         "14"},
        {"getSection", "GET", "/v1/main-sections/movies", "skip=0&take=20", "", fixture("itemsets_page.json#/items/0/content"),
         [] {
             // The asset of a section item may be absent. An empty string then stands in for its
             // uri, so the row fails on the comparison instead of reading through nothing.
             return summarize(MainSectionApiClient().getSection(QStringLiteral("movies"), 0, 20),
                              [](const auto &v) { return v.items.front().asset ? v.items.front().asset->uri : QString(); });
         },
         "the-long-road"},

        // Persons
        {"getPerson", "GET", "/v1/persons/" + A, "includeAssets=10", "", fixture("person.json"),
         [] { return summarize(PersonApiClient().getPerson(idA, 10), [](const PersonDto &v) { return v.uri; }); },
         decodeJson<PersonDto>(fixture("person.json"), BaseApiClient::dateRule()).uri},
        {"getPersons: role by case name", "GET", "/v1/persons",
         "assetId=" + B + "&orderBy=lastName&role=guestStar&skip=0&take=10", "",
         "{\"totalCount\":1,\"items\":[" + fixture("person.json") + "]}",
         [] {
             // Filters by idB, so the query must carry B; using the other id here would make a
             // mix-up of constants harder to notice.
             return summarize(PersonApiClient().getPersons(0, 10, QStringLiteral("lastName"), idB, PersonRole::guestStar),
                              [](const auto &v) { return count(v.items); });
         },
         "1"},

        // Search
        {"search: q escaped, no type", "GET", "/v1/search", "q=a%20b&skip=0&take=40", "", fixture("activity.json#/search"),
         [] {
             // The space must arrive as %20; a plus sign would fail the raw comparison. With {}
             // for the type, the type key is left out.
             return summarize(SearchApiClient().search(QStringLiteral("a b"), {}, 0, 40),
                              [](const auto &v) { return QString::number(v.totalCount); });
         },
         "3"},
        {"search: empty q is still sent", "GET", "/v1/search", "q=&type=person", "", fixture("activity.json#/search"),
         [] {
             // The query text is kept even when empty, giving "q=", while skip and take are not
             // given and so do not appear.
             return summarize(SearchApiClient().search(QString(), SearchType::person),
                              [](const auto &v) { return QString::number(v.totalCount); });
         },
         "3"},

        // Subscriptions
        {"getStatus: id as given", "GET", "/v1/subscriptions/status/plan-1", "", "", fixture("subscription_status.json"),
         [] {
             return summarize(SubscriptionApiClient().getStatus(QStringLiteral("plan-1")),
                              [](const SubscriptionStatusDto &v) {
                                  // An absent date becomes "-". The expected text below
                                  // dereferences the date from the same fixture, so the fixture
                                  // must contain one.
                                  return v.connectedDate ? iso(*v.connectedDate) : QStringLiteral("-");
                              });
         },
         iso(*decodeJson<SubscriptionStatusDto>(fixture("subscription_status.json"), BaseApiClient::dateRule())
                  .connectedDate)},
        {"getSubscriptions", "GET", "/v1/subscriptions", "", "", fixture("subscriptions.json"),
         [] { return summarize(SubscriptionApiClient().getSubscriptions(), [](const auto &v) { return count(v); }); }, "2"},
    };
}

} // namespace

// Qt Test runs initTestCase once before the tests and calls endpoint_data to supply the rows of
// endpoint, pairing them by name. Both tests share one server, so each must clear what an earlier
// one scripted.
class TstApiClients : public QObject
{
    Q_OBJECT
    ScriptedServer m_server;
    // Filled once and then left alone: the test data holds indexes into this vector, so changing
    // it later would make rows point at the wrong entries.
    std::vector<Endpoint> m_endpoints;

private Q_SLOTS:
    // The server is set up before any client is created, since the clients are built inside the
    // closures and those run only later.
    void initTestCase()
    {
        useServer(m_server);
        m_endpoints = endpoints();
    }

    void endpoint_data()
    {
        // Only the index goes through the test data. An int needs no metatype registration, while
        // the Endpoint struct with its closure would.
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < m_endpoints.size(); ++i)
            QTest::newRow(m_endpoints[i].name) << int(i);
    }
    // Path, method, query and body on the wire, and the decoded answer.
    void endpoint()
    {
        QFETCH(int, row);
        const Endpoint &e = m_endpoints[size_t(row)];
        // Leftovers from the previous row would break this one: old requests would upset the count
        // of exactly one below, and old answers could hide a call to the wrong path.
        m_server.clearScripts();
        m_server.clearRequests();
        // The answer must be scripted before the call starts. It is registered by method and path
        // only; the query is checked afterwards against the recorded request.
        m_server.on(e.method, e.path, json(e.answer.toStdString()));

        // Runs the call to its end and captures either a value or an error. The result is checked
        // before the request, so a failed call reports its own error text first.
        const Outcome<QString> outcome = outcomeOf(e.call());
        QVERIFY2(outcome.value, outcome.error ? outcome.error->what() : "no value");
        QCOMPARE(*outcome.value, e.expected);

        const auto requests = m_server.requests();
        // Exactly one request must go out, so a repeated or extra call fails the row. The check
        // also guards front() below, because QCOMPARE leaves the function on failure.
        QCOMPARE(requests.size(), size_t(1));
        const ReceivedRequest &r = requests.front();
        QCOMPARE(r.method, e.method);
        QCOMPARE(r.path, e.path);
        QCOMPARE(r.rawQuery, e.rawQuery);
        // Without a body there must be no content type either, so a client that sends "{}" or an
        // empty JSON body by habit fails here.
        if (e.body.empty()) {
            QVERIFY2(r.body.empty(), r.body.c_str());
            QCOMPARE(r.header("Content-Type"), std::string());
        } else {
            QCOMPARE(r.header("Content-Type"), std::string("application/json"));
            // Key order in a body is not fixed; the set of keys and values is.
            QVERIFY2(Json::parse(r.body) == Json::parse(e.body), r.body.c_str());
        }
    }

    // What a REST client passes on: the pipeline's error, unchanged.
    void clientsPassErrorsOn()
    {
        m_server.clearScripts();
        // Starts from a valid film and spoils only the id, so the error path can point to nothing
        // but that member.
        Json broken = Json::parse(fixture(QStringLiteral("asset_film.json")).toStdString());
        broken["id"] = "not-a-uuid";
        m_server.on("GET", "/v1/assets/" + A, json(broken.dump()));
        const auto outcome = outcomeOf(AssetApiClient().getAsset(idA));
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), ApiError::Kind::decoding);
        // The decoding error must name the member that failed, which shows that the path survives
        // the trip through the client.
        QCOMPARE(QString::fromStdString(outcome.error->decodingPath()), QStringLiteral("id"));

        // An empty body is not JSON, so a call that must return a value reports a decoding error
        // instead of a default-constructed asset.
        m_server.on("POST", "/v1/watched/assets/" + A, json(""));
        const auto watched = outcomeOf(WatchedApiClient().setWatched(idA, 60));
        QVERIFY(watched.error);
        QCOMPARE(watched.error->kind(), ApiError::Kind::decoding);

        // The body is the same "{}" that the successful rows use, so the status 500 alone makes
        // the difference. Calls of this kind report failure as false; if this one threw, waitFor
        // would rethrow and the test would fail.
        m_server.on("POST", "/v1/auth/send-sms-code", json("{}", 500));
        QVERIFY(!QCoro::waitFor(AuthApiClient().sendSmsCode(QStringLiteral("+79123456789"))));
    }
};

// Supplies a main with a QCoreApplication, so the tests get an event loop without needing a
// display. The moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(TstApiClients)
#include "tst_apiclients.moc"
