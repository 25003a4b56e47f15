/*
 * Runs ChannelService against a scripted server, above all to show how its lists are kept in a
 * ChannelCache shared by several service objects. Every test starts with a fresh cache and a
 * twelve-channel answer, then swaps the answer between calls and counts requests: a count that
 * stays put proves the stored list was used. Further cases cover the mapping from JSON to models,
 * the wrap-around when switching channels, and the separate keys of the stored lists.
 */
#include <QTest>

#include "ServerTestCase.h"
#include "ServiceTestSupport.h"
#include "services/ChannelCache.h"
#include "services/ChannelService.h"

using namespace quenvia;
using namespace quenvia::test;

namespace {

Json image(int width, int height, const char *format, const char *url)
{
    return Json{{"width", width}, {"height", height}, {"url", url}, {"format", format}};
}

// The number n drives id, title, tuner position and stream URL, so channel 7 is uuid(7) and "Канал
// 7". Without extras the stream and image keys are absent, not null.
Json channel(int n, bool withExtras = true)
{
    Json item{{"id", idText(uuid(n))}, {"genreId", idText(uuid(900))}, {"title", "Канал " + std::to_string(n)},
              {"tunerPosition", n}, {"timeshiftDuration", 3600}};
    if (withExtras) {
        item["streamUrl"] = "https://tv.example/live/" + std::to_string(n);
        // Bait for the icon choice at 40 x 24: the 48 x 27 jpg is off by only 8 and 3, the 400 x
        // 225 jpg is far away, and the exact match is a png.
        item["images16x9"] = Json::array({image(400, 225, "jpg", "https://img.example/big.jpg"),
                                          image(48, 27, "jpg", "https://img.example/small.jpg"),
                                          image(40, 24, "png", "https://img.example/exact.png")});
    }
    return item;
}

// Numbers channels from 1, so the entry at index i has the id uuid(i + 1). A count of 0 gives a
// valid answer with an empty list.
std::string channelsAnswer(int count)
{
    Json items = Json::array();
    for (int n = 1; n <= count; ++n)
        items.push_back(channel(n));
    return text(Json{{"items", items}, {"totalCount", count}});
}

std::vector<QUuid> idsOf(const std::vector<ChannelModelPtr> &channels)
{
    std::vector<QUuid> ids;
    for (const auto &c : channels)
        ids.push_back(c->id);
    return ids;
}

} // namespace

class ChannelServiceTest : public ServerTestCase
{
    Q_OBJECT

    int channelRequests() const { return m_server.count("GET", "/v1/channels"); }

    // Changes what later requests get, while a list already in the cache stays as it was. The
    // tests tell the two sources apart by that difference.
    void answerChannels(int count) { m_server.on("GET", "/v1/channels", json(channelsAnswer(count))); }

    // Handed to each service a test creates; it is what makes separate instances see the same
    // lists.
    std::shared_ptr<ChannelCache> m_cache;

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. Since this class has its own
    // init, the base version has to be called by hand, and it comes before any answer is
    // registered.
    void init()
    {
        ServerTestCase::init();
        // Each test is a run of its own, with the run's empty cache.
        m_cache = std::make_shared<ChannelCache>();
        answerChannels(12);
    }

    void storedListIsSharedByEveryInstance()
    {
        const auto first = QCoro::waitFor(ChannelService(m_cache).getAllChannels());
        QCOMPARE(first.size(), size_t(12));
        // The whole target is compared, so the list must be requested without any query.
        QCOMPARE(m_server.requests().front().target, std::string("/v1/channels"));
        const auto second = QCoro::waitFor(ChannelService(m_cache).getAllChannels());
        QCOMPARE(channelRequests(), 1);
        // The very same channel objects, so a programme set on one shows in every holder.
        QCOMPARE(second.front().get(), first.front().get());
    }

    void emptyListIsStoredButAskedForAgain()
    {
        answerChannels(0);
        QVERIFY(QCoro::waitFor(ChannelService(m_cache).getAllChannels()).empty());
        answerChannels(3);
        QCOMPARE(QCoro::waitFor(ChannelService(m_cache).getAllChannels()).size(), size_t(3));
        QCOMPARE(QCoro::waitFor(ChannelService(m_cache).getAllChannels()).size(), size_t(3));
        // Three calls, two requests: the empty list and the list of three were fetched, and the
        // last call was served from the cache.
        QCOMPARE(channelRequests(), 2);
    }

    void failedReadPassesTheErrorOnAndStoresNothing()
    {
        m_server.on("GET", "/v1/channels", json(R"({"code":500})", 500));
        const auto failed = outcomeOf(ChannelService(m_cache).getAllChannels());
        QVERIFY(failed.error);
        QCOMPARE(failed.error->kind(), ApiError::Kind::status);
        QCOMPARE(failed.error->httpStatus(), std::optional<int>(500));

        m_server.on("GET", "/v1/channels", json(R"({"items":[{"id":"x"}],"totalCount":1})"));
        // The neighbour lookup needs the same list, so a failed read reaches its caller too. That
        // this request is sent at all shows the first failure left nothing usable in the cache.
        QCOMPARE(outcomeOf(ChannelService(m_cache).getNextChannel(uuid(1))).error->kind(), ApiError::Kind::decoding);

        answerChannels(2);
        // After two failures a good answer is fetched and returned as usual.
        QCOMPARE(QCoro::waitFor(ChannelService(m_cache).getAllChannels()).size(), size_t(2));
    }

    void channelMapping()
    {
        Json bare = channel(7, false);
        m_server.on("GET", "/v1/channels",
                    json(text(Json{{"items", Json::array({channel(1), bare})}, {"totalCount", 2}})));
        const auto channels = QCoro::waitFor(ChannelService(m_cache).getAllChannels());
        QCOMPARE(channels.size(), size_t(2));

        const auto &full = *channels[0];
        QCOMPARE(full.id, uuid(1));
        QCOMPARE(full.title, QStringLiteral("Канал 1"));
        QCOMPARE(full.streamURL, QStringLiteral("https://tv.example/live/1"));
        // The JSON carries a timeshiftDuration of 3600, yet isDVR is expected to be false.
        QVERIFY(!full.isDVR);
        QVERIFY(!full.currentProgram);
        // The jpg nearest 40 x 24; the exact png is another format.
        QVERIFY(full.icon);
        QCOMPARE(full.icon->url, QUrl(QStringLiteral("https://img.example/small.jpg")));
        QCOMPARE(full.images16x9->size(), size_t(3));
        QVERIFY(!full.images3x1);

        const auto &plain = *channels[1];
        // A missing stream URL becomes an empty string, while missing images leave their optional
        // empty.
        QCOMPARE(plain.streamURL, QString());
        QVERIFY(!plain.icon);
        QVERIFY(!plain.images16x9);
    }

    // Columns hold channel numbers, with 0 meaning that no channel is expected. From 12 of 12 the
    // next index would be 12, past the end, so it wraps to index 0, channel 1. An unknown id such
    // as 99 leads to the first channel in both directions.
    void neighbours_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        QTest::newRow("middle") << 12 << 5 << 6 << 4;
        QTest::newRow("last wraps to first") << 12 << 12 << 1 << 11;
        QTest::newRow("first wraps to last") << 12 << 1 << 2 << 12;
        QTest::newRow("not in the list") << 12 << 99 << 1 << 1;
        QTest::newRow("only channel") << 1 << 1 << 1 << 1;
        QTest::newRow("empty list") << 0 << 1 << 0 << 0;
    }

    void neighbours()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(int, next);
        QFETCH(int, previous);
        answerChannels(count);
        const ChannelService service(m_cache);
        const auto after = QCoro::waitFor(service.getNextChannel(uuid(current)));
        // The result may be a null pointer, as for an empty list; both sides then turn into a null
        // QUuid and still compare.
        QCOMPARE(after ? after->id : QUuid(), next ? uuid(next) : QUuid());
        // The log lines are awaited only when the current channel is in the list, because an
        // awaited message that never comes fails the test. Indexes count from zero: the middle
        // row, 5 to 4, logs 4 and then 3. The logged "nextChannel" is the one being switched to,
        // here the previous one.
        if (count > 0 && current <= count) {
            const int index = current - 1;
            const int result = previous - 1;
            QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("===========   currentChannelIndex = %1").arg(index)));
            QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("===========   nextChannelIndex = %1").arg(result)));
            QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("===========   nextChannel = Канал %1").arg(previous)));
        }
        // Uses the list stored by getNextChannel, which keeps the count at 1. An empty list is
        // fetched again, so that row ends at 2.
        const auto before = QCoro::waitFor(service.getPreviousChannel(uuid(current)));
        QCOMPARE(before ? before->id : QUuid(), previous ? uuid(previous) : QUuid());
        // A stored non-empty list serves every switch.
        QCOMPARE(channelRequests(), count > 0 ? 1 : 2);
    }

    // Both lists come from the same path, so only the different sizes, 2 and 5, show which stored
    // list is returned. The repeated reads must add no request.
    void popularListHasItsOwnKey()
    {
        const ChannelService service(m_cache);
        answerChannels(2);
        QCOMPARE(QCoro::waitFor(service.getPopularChannels()).size(), size_t(2));
        answerChannels(5);
        QCOMPARE(QCoro::waitFor(service.getAllChannels()).size(), size_t(5));
        QCOMPARE(QCoro::waitFor(service.getPopularChannels()).size(), size_t(2));
        QCOMPARE(idsOf(QCoro::waitFor(service.getAllChannels())).back(), uuid(5));
        QCOMPARE(channelRequests(), 2);
    }

    void genres()
    {
        // The second genre has an empty image array and the third no images key at all; both must
        // end up without a logo.
        const Json items = Json::array(
            {Json{{"id", idText(uuid(50))}, {"title", "Кино"}, {"displayOrder", 1},
                  {"images", Json::array({{{"width", 10}, {"height", 10}, {"url", "https://img.example/kino.png"},
                                           {"format", "png"}, {"type", "logo"}}})}},
             Json{{"id", idText(uuid(51))}, {"title", "Спорт"}, {"images", Json::array()}},
             Json{{"id", idText(uuid(52))}, {"title", "Новости"}}});
        m_server.on("GET", "/v1/channels/genres", json(text(Json{{"items", items}, {"totalCount", 3}})));
        const auto genres = QCoro::waitFor(ChannelService(m_cache).getGenres());
        QCOMPARE(genres.size(), size_t(3));
        QCOMPARE(genres[0]->id, uuid(50));
        QCOMPARE(genres[0]->title, QStringLiteral("Кино"));
        QCOMPARE(genres[0]->logoURL, std::optional<QString>(QStringLiteral("https://img.example/kino.png")));
        QCOMPARE(genres[1]->logoURL, std::nullopt);
        QCOMPARE(genres[2]->logoURL, std::nullopt);
        // A new service with the same cache must find the stored genres, so the request count
        // stays at 1.
        QCoro::waitFor(ChannelService(m_cache).getGenres());
        QCOMPARE(m_server.count("GET", "/v1/channels/genres"), 1);
        // The channel list is not taken for genres, nor the other way round.
        QCOMPARE(channelRequests(), 0);
    }

    // All lists live in one cache, so two equal keys would let one list be returned in place of
    // another. The genre key is only required to differ, while the other two are fixed to their
    // exact text.
    void keysDiffer()
    {
        const ChannelService service(m_cache);
        QCOMPARE(service.ALL_CHANNELS_KEY, QStringLiteral("quenvia.allChannels"));
        QCOMPARE(service.POPULAR_CHANNELS_KEY, QStringLiteral("quenvia.popularChannels"));
        QVERIFY(service.ALL_GENRES_KEY != service.ALL_CHANNELS_KEY);
        QVERIFY(service.ALL_GENRES_KEY != service.POPULAR_CHANNELS_KEY);
    }
};

QTEST_GUILESS_MAIN(ChannelServiceTest)
#include "tst_channelservice.moc"
