// Every answer of the demo back end, decoded with the app's own wire types. The back end writes its
// payloads on its own, so a key, kind or form that either side got wrong shows here.
#include "DemoClient.h"

#include <demo/DemoBackend.h>

#include <api/AccessTokenAdapter.h>
#include <api/BaseApiClient.h>
#include <dto/ApiListResponse.h>
#include <dto/ListResultDto.h>
#include <dto/PagedResultDto.h>
#include <dto/account/AccountDto.h>
#include <dto/account/DeviceDto.h>
#include <dto/account/ProfileDto.h>
#include <dto/asset/AssetCollectionDto.h>
#include <dto/asset/AssetDto.h>
#include <dto/asset/AssetListItemDto.h>
#include <dto/asset/AssetShortDto.h>
#include <dto/asset/AssetStreamDto.h>
#include <dto/asset/BookmarkDto.h>
#include <dto/asset/CountryDto.h>
#include <dto/asset/FavoritesDto.h>
#include <dto/asset/PersonDto.h>
#include <dto/asset/SearchResultDto.h>
#include <dto/asset/WatchedDto.h>
#include <dto/auth/DeviceCodeResponse.h>
#include <dto/auth/JwtTokenResponse.h>
#include <dto/auth/OnetimeTokenResponse.h>
#include <dto/channel/ChannelDto.h>
#include <dto/channel/ChannelGenreDto.h>
#include <dto/channel/ChannelStreamDto.h>
#include <dto/channel/EpgDto.h>
#include <dto/mainsection/MainSectionDto.h>
#include <dto/mainsection/MainSectionItemDto.h>
#include <dto/mainsection/MainSectionItemsetDto.h>
#include <dto/subscription/SubscriptionDto.h>
#include <dto/subscription/SubscriptionStatusDto.h>

#include <QtTest>

#include <cmath>

using namespace quenvia;
using namespace quenvia::test;
using nlohmann::json;

namespace {

// What the server sent must come back when the decoded record is encoded again: a key the app does
// not know, a kind read as "unknown" or a member that was dropped would be lost on the way.
void compare(const json &sent, const OrderedJson &again, const std::string &path, QStringList &problems)
{
    if (sent.is_object()) {
        for (const auto &[key, value] : sent.items()) {
            // A null that was sent counts the same as an absent key, so an optional member the
            // encoder leaves out is not reported as lost.
            if (value.is_null())
                continue;
            // The walk follows the keys that were sent, so a member that appears only in the
            // encoded record is not reported. A missing key is noted here and skipped, because
            // at() below would throw on it and end the comparison.
            if (!again.is_object() || !again.contains(key)) {
                problems << QString::fromStdString(path + "/" + key + " is lost");
                continue;
            }
            compare(value, again.at(key), path + "/" + key, problems);
        }
    } else if (sent.is_array()) {
        // Elements are paired by index, so the lengths must agree before the loop reads from the
        // second array.
        if (!again.is_array() || again.size() != sent.size()) {
            problems << QString::fromStdString(path + " changes its length");
            return;
        }
        for (size_t i = 0; i < sent.size(); ++i)
            compare(sent[i], again[i], path + "/" + std::to_string(i), problems);
    } else if (sent.is_string()) {
        const std::string a = sent.get<std::string>();
        const std::string b = again.is_string() ? again.get<std::string>() : std::string("<not a string>");
        // Two spellings may differ and still match: a UUID in another letter case, or two texts
        // that parse to the same point in time. Both dates must parse, since comparing two failed
        // parses would make unequal plain strings look equal.
        const bool sameUuid = devserver::isUuid(a) && devserver::lowerCase(a) == devserver::lowerCase(b);
        const auto da = devserver::parseDate(a), db = devserver::parseDate(b);
        if (a != b && !sameUuid && !(da && db && *da == *db))
            problems << QString::fromStdString(path + " reads back differently"); // values may be secrets
    } else if (sent.is_number()) {
        // Both sides are compared as doubles with a small tolerance, so 7 sent and 7.0 encoded
        // agree, while a number that turned into a string is reported.
        if (!again.is_number() || std::fabs(sent.get<double>() - again.get<double>()) > 1e-9)
            problems << QString::fromStdString(path + " changes its number");
    } else if (sent != json(again)) {
        // Booleans end up here, and so do null array elements, which the null check on object
        // members does not cover. The conversion to json is needed because the encoded side is the
        // ordered variant, a different type.
        problems << QString::fromStdString(path + " changes");
    }
}

// Sends a request, decodes the answer and collects what went wrong, so that one run can report
// many problems instead of stopping at the first. The list belongs to the test and is held by
// reference.
class Checker {
public:
    Checker(ScriptedServer &server, QStringList &problems)
        : api(server)
        , m_problems(problems)
    {
    }

    // Decodes a GET answer as T; the problems are noted, and the value is returned when it decoded.
    template<class T>
    std::optional<T> get(const std::string &target, const DateRule &rule = {})
    {
        return decode<T>(target, api.get(target), rule);
    }

    // Meant for posts that answer 200 with a JSON body. A post that answers 204 has to go through
    // api.post() directly, because decode() would note it as a problem.
    template<class T>
    std::optional<T> post(const std::string &target, const json &body, const DateRule &rule = {})
    {
        return decode<T>(target, api.post(target, body), rule);
    }

    // An empty result means that the status, the content type or the decoding failed, and the
    // reason is already in the list, so a caller may ignore the return value. Differences found by
    // compare() are noted too, but the value is still returned.
    template<class T>
    std::optional<T> decode(const std::string &target, const DemoReply &reply, const DateRule &rule)
    {
        // Counted before any check, so failed answers are included; catalogue() uses the total to
        // prove that its loops really ran.
        ++decoded;
        // Messages carry the path without its query: "/v1/assets?take=200" becomes "/v1/assets".
        // Without a '?' find() gives npos and substr() keeps the whole target.
        const std::string what = target.substr(0, target.find('?'));
        // rfind() at position 0 is a prefix test, so a charset after the media type is accepted.
        // As both conditions share one message, "answered 200" in the report points at the content
        // type.
        if (reply.status != 200 || reply.header("Content-Type").rfind("application/json", 0) != 0) {
            m_problems << QString::fromStdString(what + " answered " + std::to_string(reply.status));
            return std::nullopt;
        }
        try {
            T value = decodeJson<T>(QByteArray::fromStdString(reply.body), rule);
            // The optional token answer is decoded but not compared. As the condition depends on
            // T, the block is not even instantiated for that type, so no encoder is needed for it.
            if constexpr (!std::is_same_v<T, std::optional<JwtTokenResponse>>) {
                // The differences go into a list of their own first, so that one badly broken
                // record adds at most five lines and does not crowd out the others.
                QStringList found;
                compare(reply.json(), toJsonValue(value), what, found);
                m_problems << found.mid(0, 5);
            }
            return value;
        } catch (const DecodingError &e) {
            m_problems << QString::fromStdString(what + ": " + e.path() + ": " + e.reason());
            return std::nullopt;
        }
    }

    DemoClient api;
    int decoded = 0;

private:
    QStringList &m_problems;
};

// QUuid::toString() puts braces around the id by default, and those must not end up in a request
// path.
std::string text(const QUuid &id) { return id.toString(QUuid::WithoutBraces).toStdString(); }

} // namespace

// QtTest runs each private slot as a test, apart from init(), which it calls before every one of
// them. Each test starts its own server, so tokens and bookmarks do not carry over, whereas the
// problem list is a member and has to be cleared.
class TestDemoCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_problems.clear(); }
    void catalogue();
    void liveTv();
    void accountAndState();
    void tokensAndCodes();

private:
    QStringList m_problems;
};

// A macro, so that QVERIFY2 reports the line of the test that used it. It belongs at the end of a
// test, after the requests have filled the list, and prints at most 25 entries.
#define NO_PROBLEMS() QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.mid(0, 25).join(QLatin1Char('\n'))))

// Crawls the catalogue the way a client would: keys and ids come from the lists just decoded and
// lead to the detail, stream and related requests. The lists that steer the loops are verified
// first, because an empty one would let a loop pass without checking anything.
void TestDemoCatalogue::catalogue()
{
    ScriptedServer server(true);
    Checker check(server, m_problems);
    check.api.setToken(server.demo()->signIn(devserver::DemoBackend::kDemoPhone).accessToken);

    const auto sections = check.get<std::vector<MainSectionDto>>("/v1/main-sections/");
    QVERIFY(sections && !sections->empty());
    for (const auto &section : *sections) {
        const std::string key = section.uri.toStdString();
        const auto rows = check.get<PagedResultDto<MainSectionItemsetDto>>("/v1/main-sections/" + key
                                                                           + "/itemsets?skip=0&take=50&includeContent=100");
        QVERIFY2(rows && !rows->items.empty(), key.c_str());
        check.get<PagedResultDto<MainSectionItemDto>>("/v1/main-sections/" + key + "?skip=0&take=200&includeContent=3");
    }

    const auto all = check.get<PagedResultDto<AssetListItemDto>>("/v1/assets?take=200");
    QVERIFY(all);
    // The page asked for is larger than the 60 records expected, so the loop below needs no second
    // request. QCOMPARE wants both sides of the same type, hence the qint64.
    QCOMPARE(all->totalCount, qint64(60));
    check.get<PagedResultDto<AssetListItemDto>>("/v1/assets/movies?take=200&orderBy=rating");
    check.get<PagedResultDto<AssetListItemDto>>("/v1/assets/serials?take=200&genreId=1");
    for (const auto &item : all->items) {
        const std::string id = text(item.id);
        const auto asset = check.get<AssetDto>("/v1/assets/" + id);
        check.get<AssetStreamDto>("/v1/assets/" + id + "/stream");
        for (const char *relation : {"similar", "sequel"})
            check.get<PagedResultDto<AssetListItemDto>>("/v1/assets/" + id + "/related?relationType=" + relation);
        check.get<PagedResultDto<PersonDto>>("/v1/persons?assetId=" + id);
        // Assets without seasons are finished here. One that failed to decode is skipped as well,
        // its problem being noted already.
        if (!asset || !asset->seasons)
            continue;
        for (const auto &season : *asset->seasons) {
            check.get<AssetDto>("/v1/assets/" + text(season.id));
            // value_or() returns a vector by value, and the range-for keeps it alive for the whole
            // loop, so a season without episodes simply gives no rounds.
            for (const auto &episode : season.episodes.value_or(std::vector<EpisodeDto>{})) {
                check.get<AssetDto>("/v1/assets/" + text(episode.id));
                check.get<AssetStreamDto>("/v1/assets/" + text(episode.id) + "/stream");
            }
        }
    }

    const auto collections = check.get<PagedResultDto<AssetCollectionDto>>("/v1/assets/collections?take=100&includeAssets=50");
    QVERIFY(collections && !collections->items.empty());
    check.get<PagedResultDto<AssetCollectionDto>>("/v1/assets/collections?type=serial");
    for (const auto &collection : collections->items) {
        const std::string key = collection.uri.toStdString();
        check.get<AssetCollectionDto>("/v1/assets/collections/" + key + "?includeAssets=5");
        check.get<PagedResultDto<AssetShortDto>>("/v1/assets/collections/" + key + "/content?take=100");
        check.get<PagedResultDto<AssetShortDto>>("/v1/assets/collections/" + key + "/content?type=movie");
    }
    check.get<AssetCollectionDto>("/v1/assets/collections/1");
    for (const char *personal : {"continue-watch", "favorites", "watched"})
        check.get<PagedResultDto<AssetShortDto>>(std::string("/v1/assets/collections/") + personal + "/content");

    const auto persons = check.get<PagedResultDto<PersonDto>>("/v1/persons?take=100");
    QVERIFY(persons && persons->totalCount == 30);
    check.get<PagedResultDto<PersonDto>>("/v1/persons?role=director");
    for (const auto &person : persons->items)
        check.get<PersonDto>("/v1/persons/" + text(person.id) + "?includeAssets=20");

    // The terms are percent-encoded already because they are pasted straight into the target. The
    // number of hits is not checked, only that each answer decodes and survives the round trip.
    for (const char *query : {"%D1%81%D0%B5%D0%B2%D0%B5%D1%80", "%D0%B3%D1%80%D0%BE%D0%BC%D0%BE%D0%B2", "%D1%81%D0%B5%D1%80%D0%B8%D1%8F", "%D0%A1%D0%BF%D0%BE%D1%80%D1%82", "a"})
        check.get<PagedResultDto<SearchResultDto>>(std::string("/v1/search?q=") + query + "&skip=0&take=40");
    const auto countries = check.get<ListResultDto<CountryDto>>("/v1/countries");
    QVERIFY(countries && !countries->items.empty());
    check.get<ListResultDto<CountryDto>>("/v1/countries?withAssets=true");
    check.get<std::vector<SubscriptionDto>>("/v1/subscriptions");
    // Each listed asset costs at least five requests (detail, stream, two relations, persons), so
    // 60 assets give 300 and the other requests push the total past it. A lower count means that a
    // loop was cut short.
    QVERIFY(check.decoded > 300);
    NO_PROBLEMS();
}

void TestDemoCatalogue::liveTv()
{
    ScriptedServer server(true);
    Checker check(server, m_problems);
    check.api.anonymous();
    const auto channels = check.get<ApiListResponse<ChannelDto>>("/v1/channels");
    QVERIFY(channels && !channels->items.empty());
    check.get<ApiListResponse<ChannelDto>>("/v1/channels/popular1");
    check.get<ApiListResponse<ChannelGenreDto>>("/v1/channels/genres");
    std::string ids;
    for (const auto &channel : channels->items) {
        const std::string id = text(channel.id);
        // Builds one query value with an encoded comma between the ids, as in a%2Cb%2Cc, and
        // collects it here for the guide requests after the loop.
        ids += (ids.empty() ? "" : "%2C") + id;
        check.get<ChannelDto>("/v1/channels?id=" + id);
        check.get<ChannelStreamDto>("/v1/tv-channels/" + id + "/stream");
    }
    const auto onAir = check.get<std::vector<EpgDto>>("/v1/epg/on-air?channelIds=" + ids);
    // One entry per channel is expected, so a channel with nothing on air fails the test.
    QVERIFY(onAir && onAir->size() == channels->items.size());
    check.get<ApiListResponse<EpgDto>>("/v1/epg/schedule?channelIds=" + ids
                                       + "&startDate=2027-03-01T00:00:00Z&endDate=2027-03-03T00:00:00Z");
    // With the subscription the premium channels answer with their address.
    check.api.setToken(server.demo()->signIn(devserver::DemoBackend::kPremiumPhone).accessToken);
    for (const auto &channel : channels->items) {
        const auto stream = check.get<ChannelStreamDto>("/v1/tv-channels/" + text(channel.id) + "/stream");
        // The anonymous round above only asks that the stream record decodes; here the address
        // itself must be present for every listed channel.
        QVERIFY(stream && stream->url);
    }
    NO_PROBLEMS();
}

void TestDemoCatalogue::accountAndState()
{
    ScriptedServer server(true);
    Checker check(server, m_problems);
    for (const char *phone : {devserver::DemoBackend::kDemoPhone, devserver::DemoBackend::kPremiumPhone}) {
        check.api.setToken(server.demo()->signIn(phone).accessToken);
        const auto account = check.get<AccountDto>("/v1/account");
        QVERIFY(account);
        check.get<std::vector<ProfileDto>>("/v1/account/profiles");
        check.get<std::vector<DeviceDto>>("/v1/account/devices");
        check.get<std::vector<SubscriptionDto>>("/v1/account/subscriptions");
        check.get<std::vector<SubscriptionDto>>("/v1/subscriptions");
        check.get<SubscriptionStatusDto>("/v1/subscriptions/status/plus");
    }

    // The loop leaves the client signed in with the premium phone, so the demo user has to be
    // signed in again before any state is written.
    check.api.setToken(server.demo()->signIn(devserver::DemoBackend::kDemoPhone).accessToken);
    // These ids are derived from fixed keys instead of being read from a list, so they must match
    // the keys the back end uses for the same records.
    const std::string episode = devserver::uuidFromKey("asset/s08-2-1");
    const std::string serial = devserver::uuidFromKey("asset/s08");
    // An empty list would decode without testing a single BookmarkDto, so a position is stored
    // before the reads below. The answer has no body, which is why this post bypasses the checker.
    QCOMPARE(check.api.post("/v1/bookmarks/assets/" + episode, {{"position", 75}}).status, 204);
    check.get<std::vector<BookmarkDto>>("/v1/bookmarks/assets/" + episode);
    check.get<std::vector<BookmarkDto>>("/v1/bookmarks/assets/" + serial);
    check.get<PagedResultDto<BookmarkDto>>("/v1/bookmarks/assets?groupBySerials=true&skip=0&take=20");
    check.get<PagedResultDto<BookmarkDto>>("/v1/bookmarks/assets?ids=" + episode);
    check.get<PagedResultDto<FavoritesDto>>("/v1/favorites/assets?skip=0");
    // Unlike the bookmark post, this one answers with the asset, so it can be decoded like the
    // reads.
    check.post<AssetDto>("/v1/watched/assets/" + episode, {{"totalDuration", 2640}});
    check.get<std::vector<WatchedDto>>("/v1/watched/assets/" + episode);
    check.get<PagedResultDto<WatchedDto>>("/v1/watched/assets?groupBySerials=false");
    check.get<OnetimeTokenResponse>("/v1/auth/generate/onetime-token");
    NO_PROBLEMS();
}

// The steps build on each other: the anonymous tokens feed the refresh, the refreshed token
// authorises the client for the rest, and the device code must exist before it is polled and
// approved.
void TestDemoCatalogue::tokensAndCodes()
{
    ScriptedServer server(true);
    Checker check(server, m_problems);
    const json device = DemoClient::device();
    const DateRule tokenRule = AccessTokenAdapter::tokenDateRule();
    const auto anonymous = check.post<JwtTokenResponse>("/v1/auth/anonymous", device, tokenRule);
    QVERIFY(anonymous);
    const auto refreshed = check.post<JwtTokenResponse>(
        "/v1/auth/refresh-token",
        {{"accessToken", anonymous->accessToken.toStdString()},
         {"refreshToken", anonymous->refreshToken.toStdString()},
         {"device", device}},
        tokenRule);
    QVERIFY(refreshed);
    check.api.setToken(refreshed->accessToken.toStdString());

    QCOMPARE(check.api.post("/v1/auth/send-phone-code", {{"phone", devserver::DemoBackend::kDemoPhone}}).status, 204);
    // A 204 carries no body, so the code is read from the back end object, taking the place of the
    // text message.
    const auto code = server.demo()->phoneCode(devserver::DemoBackend::kDemoPhone);
    QVERIFY(code);
    // The tokens of this login and the next are decoded but not given to the client, which goes on
    // with the refreshed anonymous one.
    check.post<JwtTokenResponse>("/v1/auth/login/phone",
                                 {{"phone", devserver::DemoBackend::kDemoPhone}, {"code", *code}, {"device", device}},
                                 BaseApiClient::dateRule());
    check.post<JwtTokenResponse>("/v1/auth/login/apple", {{"idToken", "demo-identity-token"}, {"device", device}},
                                 BaseApiClient::dateRule());

    const auto generated = check.post<DeviceCodeResponse>("/v1/auth/device-codes/generate", device);
    QVERIFY(generated);
    const auto pending = check.post<std::optional<JwtTokenResponse>>("/v1/auth/device-codes/status", device);
    // Two layers of optional: the outer one is empty when decoding failed, the inner one while the
    // code awaits approval. A correct pending answer is therefore a present value that holds
    // nothing.
    QVERIFY(pending && !*pending);
    QVERIFY(server.demo()->approveDeviceCode(generated->code.toStdString()));
    // The same request as before, so the approval in between is what turns the empty answer into
    // tokens.
    const auto approved = check.post<std::optional<JwtTokenResponse>>("/v1/auth/device-codes/status", device,
                                                                      BaseApiClient::dateRule());
    QVERIFY(approved && *approved);
    NO_PROBLEMS();
}

QTEST_GUILESS_MAIN(TestDemoCatalogue)
#include "tst_democatalogue.moc"
