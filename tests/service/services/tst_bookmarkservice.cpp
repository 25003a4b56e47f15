/*
 * Runs BookmarkService against a scripted HTTP server: a case registers JSON answers with
 * m_server.on, drives a service coroutine to its end, then compares the returned models and the
 * recorded requests. Small builders make the bookmark and asset JSON, and two query helpers take a
 * recorded request apart again. The plain reads turn a failure into an empty result plus a log
 * line, while the continue-watching read chains two requests and hands errors to its caller. An
 * answer has to be registered before the call that needs it, and registering the same path again
 * replaces the earlier answer.
 */
#include <QTest>

#include "ServerTestCase.h"
#include "ServiceTestSupport.h"
#include "services/BookmarkService.h"

using namespace quenvia;
using namespace quenvia::test;

namespace {

// Builds one bookmark as the server sends it. Without a serial the serialId key is left out
// altogether rather than sent as null, which is how a film differs from an episode here.
Json bookmark(const QUuid &asset, qint64 position, const char *created, std::optional<QUuid> serial = {})
{
    Json item{{"assetId", idText(asset)}, {"position", position}, {"createdDate", created}};
    if (serial)
        item["serialId"] = idText(*serial);
    return item;
}

// Builds one asset. The uri is derived from the title, so "Фильм" gives "uri-Фильм" and a card's
// uri can be traced back to the asset it came from.
Json asset(const QUuid &id, const char *type, const std::string &title, std::optional<qint64> duration,
           const char *background = nullptr)
{
    Json item{{"id", idText(id)}, {"uri", "uri-" + title}, {"type", type}, {"title", title}};
    // A missing duration leaves the key out, which the "no duration" row needs.
    if (duration)
        item["duration"] = *duration;
    // The given URL goes on the 455 x 255 picture, and a 1920 x 1080 one stands beside it as a
    // decoy. The poster checks expect the given URL, so they also test which size is picked.
    // Without a background the key is absent and no poster can be made.
    if (background)
        item["backgrounds"] = Json::array({Json{{"width", 455}, {"height", 255}, {"url", background}, {"format", "jpg"}},
                                           Json{{"width", 1920}, {"height", 1080}, {"url", "https://img.example/big.jpg"},
                                                {"format", "jpg"}}});
    return item;
}

const std::string oneAssetPath(const QUuid &id)
{
    return "/v1/bookmarks/assets/" + idText(id);
}

const std::string listPath = "/v1/bookmarks/assets";
const std::string assetsPath = "/v1/assets";

// Splits at '&' first and decodes percent escapes afterwards, so an escaped separator inside a
// value cannot break a pair: "ids=a%2Cb" becomes the value "a,b". Everything after the first '='
// belongs to the value, and a repeated key keeps its last value.
std::map<std::string, std::string> queryOf(const ReceivedRequest &request)
{
    std::map<std::string, std::string> values;
    for (const QString &pair : QString::fromStdString(request.rawQuery).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const auto key = pair.section(QLatin1Char('='), 0, 0);
        values[key.toStdString()] = QUrl::fromPercentEncoding(pair.section(QLatin1Char('='), 1).toLatin1()).toStdString();
    }
    return values;
}

// Searches from the newest request back, because a test may call the same path more than once.
// With no match it returns a default-built request instead of failing.
ReceivedRequest lastRequestTo(const ScriptedServer &server, const std::string &path)
{
    // A local copy, so rbegin and rend belong to one and the same container.
    const auto requests = server.requests();
    for (auto it = requests.rbegin(); it != requests.rend(); ++it)
        if (it->path == path)
            return *it;
    return {};
}

} // namespace

// Qt Test runs the private slots as test functions; a slot ending in _data fills the rows for the
// function of the same name without that ending.
class BookmarkServiceTest : public ServerTestCase
{
    Q_OBJECT

private Q_SLOTS:

    void oneAssetReads()
    {
        const QUuid series = uuid(10);
        // The third entry repeats asset 1 with the earliest date of all. Choosing by date would
        // give position 100 in the map, choosing by order gives 300.
        const Json answer = Json::array({bookmark(uuid(1), 100, "2024-01-01T10:00:00Z", series),
                                         bookmark(uuid(2), 200, "2024-01-02T10:00:00Z", series),
                                         bookmark(uuid(1), 300, "2023-12-31T10:00:00Z", series)});
        m_server.on("GET", oneAssetPath(series), json(text(answer)));
        const BookmarkService service;

        const auto list = QCoro::waitFor(service.getAssetBookmarks(series));
        // The plain list keeps all three entries in the server's order; only the map read below
        // folds them by asset id.
        QCOMPARE(list.size(), size_t(3));
        QCOMPARE(list[2].position, qint64(300));

        // The later of two bookmarks of one asset wins, whatever its date.
        const auto map = QCoro::waitFor(service.getAssetBookmarksMap(series));
        QCOMPARE(map.size(), size_t(2));
        QCOMPARE(map.at(uuid(1)).position, qint64(300));
        QCOMPARE(map.at(uuid(2)).position, qint64(200));
    }

    void failedOneAssetReadGivesNone()
    {
        const BookmarkService service;
        m_server.on("GET", oneAssetPath(uuid(1)), json(R"({"code":500})", 500));
        // An empty result and one line.
        QTest::ignoreMessage(QtInfoMsg, "Error when load bookmark");
        QVERIFY(QCoro::waitFor(service.getAssetBookmarks(uuid(1))).empty());
        // One ignoreMessage covers one message and must be set before the call that logs it. The
        // map read logs its own line, hence the second. If the message never came, the test would
        // fail.
        QTest::ignoreMessage(QtInfoMsg, "Error when load bookmark");
        QVERIFY(QCoro::waitFor(service.getAssetBookmarksMap(uuid(1))).empty());
    }

    // An empty optional means the parameter is left out of the query, whereas false is sent as
    // text. The queries are compared undecoded, so the rows also fix the parameter order and the
    // comma written as %2C.
    void listReadAsksForOnePerIdElse60_data()
    {
        QTest::addColumn<std::optional<std::vector<QUuid>>>("ids");
        QTest::addColumn<std::optional<bool>>("groupBySerials");
        QTest::addColumn<QString>("expectedQuery");
        QTest::newRow("no ids") << std::optional<std::vector<QUuid>>() << std::optional<bool>()
                                << QStringLiteral("skip=0&take=60");
        // take follows the number of ids, so three ids give take=3 instead of 60.
        QTest::newRow("three ids, grouped")
            << std::optional<std::vector<QUuid>>({uuid(1), uuid(2), uuid(3)}) << std::optional<bool>(true)
            << QString::fromStdString("groupBySerials=true&ids=" + idText(uuid(1)) + "%2C" + idText(uuid(2)) + "%2C"
                                      + idText(uuid(3)) + "&skip=0&take=3");
        QTest::newRow("not grouped") << std::optional<std::vector<QUuid>>() << std::optional<bool>(false)
                                     << QStringLiteral("groupBySerials=false&skip=0&take=60");
    }

    void listReadAsksForOnePerIdElse60()
    {
        QFETCH(std::optional<std::vector<QUuid>>, ids);
        QFETCH(std::optional<bool>, groupBySerials);
        QFETCH(QString, expectedQuery);
        // The same body answers every row: two bookmarks of asset 1, which must end up as one map
        // entry holding the later position, 2.
        m_server.on("GET", listPath,
                    json(text(page(Json::array({bookmark(uuid(1), 1, "2024-01-01T00:00:00Z"),
                                                bookmark(uuid(1), 2, "2024-01-01T00:00:00Z")})))));
        // The temporary service lives until the end of the full expression, so it outlasts the
        // coroutine that waitFor drives.
        const auto map = QCoro::waitFor(BookmarkService().getBookmarks(ids, groupBySerials));
        QCOMPARE(QString::fromStdString(m_server.requests().front().rawQuery), expectedQuery);
        QCOMPARE(map.size(), size_t(1));
        QCOMPARE(map.at(uuid(1)).position, qint64(2));
    }

    void failedListReadIsEmpty()
    {
        // The status is fine but items is text instead of an array, so this covers a decoding
        // failure, which must end the same way as a failed request.
        m_server.on("GET", listPath, json(R"({"items":"nope"})"));
        QTest::ignoreMessage(QtInfoMsg, "Error when load bookmarks");
        QVERIFY(QCoro::waitFor(BookmarkService().getBookmarks(std::nullopt, std::nullopt)).empty());
    }

    // The limit is exclusive: 5760 / 6000 = 0.96 drops the film, while 5700 / 6000 = 0.95 keeps
    // it. Without a duration no share can be worked out, so the film stays whatever its position.
    void continueWatchingFilmsByShareWatched_data()
    {
        QTest::addColumn<std::optional<qint64>>("duration");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<bool>("listed");
        QTest::newRow("0.96 watched") << std::optional<qint64>(6000) << qint64(5760) << false;
        QTest::newRow("exactly 0.95") << std::optional<qint64>(6000) << qint64(5700) << true;
        QTest::newRow("no duration") << std::optional<qint64>() << qint64(999999) << true;
    }

    void continueWatchingFilmsByShareWatched()
    {
        QFETCH(std::optional<qint64>, duration);
        QFETCH(qint64, position);
        QFETCH(bool, listed);
        const QUuid film = uuid(1);
        m_server.on("GET", listPath, json(text(page(Json::array({bookmark(film, position, "2024-01-01T00:00:00Z")})))));
        m_server.on("GET", assetsPath,
                    json(text(page(Json::array({asset(film, "movie", "Фильм", duration, "https://img.example/f.jpg")})))));
        const auto cards = outcomeOf(BookmarkService().getContinueWatching());
        // Two layers of optional: the outer one tells that no error came, the inner one that the
        // service returned a list. A film watched to its end leaves that list present but empty.
        QVERIFY(cards.value && *cards.value);
        QCOMPARE((*cards.value)->size(), size_t(listed ? 1 : 0));
        // The card is read only when one is expected, since front() on an empty vector is
        // undefined.
        if (listed) {
            const AssetModel &card = (*cards.value)->front();
            QCOMPARE(card.id, film);
            QCOMPARE(card.uri, QStringLiteral("uri-Фильм"));
            QCOMPARE(card.title, QStringLiteral("Фильм"));
            QCOMPARE(card.subTitle, std::nullopt);
            QCOMPARE(card.poster->url, QUrl(QStringLiteral("https://img.example/f.jpg")));
            QCOMPARE(card.duration, duration);
            QCOMPARE(card.bookmarkPosition, std::optional<qint64>(position));
            QCOMPARE(card.assetType, AssetType::movie);
        }
        // The first read asks for 60 bookmarks, not grouped.
        QCOMPARE(queryOf(lastRequestTo(m_server, listPath)),
                 (std::map<std::string, std::string>{{"groupBySerials", "false"}, {"skip", "0"}, {"take", "60"}}));
    }

    // Episodes of one series are reduced to a single bookmark. The one of 5 January beats the one
    // of 1 January, and on an equal date the entry that came first stays, so position 200 wins
    // over 300. The film has no series and passes through by itself.
    void continueWatchingKeepsTheNewestBookmarkOfASeries()
    {
        const QUuid series = uuid(10);
        const QUuid older = uuid(11);
        const QUuid newer = uuid(12);
        const QUuid sameDate = uuid(13);
        const QUuid film = uuid(1);
        m_server.on("GET", listPath,
                    json(text(page(Json::array({bookmark(older, 100, "2024-01-01T00:00:00Z", series),
                                                bookmark(newer, 200, "2024-01-05T00:00:00Z", series),
                                                bookmark(sameDate, 300, "2024-01-05T00:00:00Z", series),
                                                bookmark(film, 50, "2024-01-02T00:00:00Z")})))));
        // The answer lists the series first; series entries themselves are no cards.
        m_server.on("GET", assetsPath,
                    json(text(page(Json::array({asset(series, "serial", "Сериал", std::nullopt, "https://img.example/s.jpg"),
                                                asset(newer, "episode", "Серия 2", 2400, "https://img.example/e.jpg"),
                                                asset(film, "movie", "Фильм", 6000)})))));
        const auto cards = outcomeOf(BookmarkService().getContinueWatching());
        QVERIFY(cards.value && *cards.value);
        const auto &list = **cards.value;
        QCOMPARE(list.size(), size_t(2));

        // An episode card is put together from two assets: id, uri, duration and subtitle come
        // from the episode, title and poster from its series. The episode's own e.jpg must not
        // show up.
        const AssetModel &episodeCard = list[0];
        QCOMPARE(episodeCard.id, newer);
        QCOMPARE(episodeCard.uri, QStringLiteral("uri-Серия 2"));
        QCOMPARE(episodeCard.title, QStringLiteral("Сериал"));
        QCOMPARE(episodeCard.subTitle, std::optional<QString>(QStringLiteral("Серия 2")));
        QCOMPARE(episodeCard.poster->url, QUrl(QStringLiteral("https://img.example/s.jpg")));
        QCOMPARE(episodeCard.duration, std::optional<qint64>(2400));
        QCOMPARE(episodeCard.bookmarkPosition, std::optional<qint64>(200));
        // An episode card carries the movie type as well, the same as a film card.
        QCOMPARE(episodeCard.assetType, AssetType::movie);
        QCOMPARE(list[1].id, film);
        QVERIFY(!list[1].poster);

        // Asked for: the series, its kept episode and the film, one each.
        const auto query = queryOf(lastRequestTo(m_server, assetsPath));
        // One series, one kept episode and one film make 3; the two dropped episodes are not asked
        // for.
        QCOMPARE(query.at("take"), std::string("3"));
        QCOMPARE(query.at("skip"), std::string("0"));
        // Compared as a set, so the order in which the service writes the ids is left open.
        const QStringList ids = QString::fromStdString(query.at("ids")).split(QLatin1Char(','));
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()),
                 (QSet<QString>{QString::fromStdString(idText(series)), QString::fromStdString(idText(newer)),
                                QString::fromStdString(idText(film))}));
        // One request fetches films, episodes and series together, so a filter on a single type
        // would not fit.
        QVERIFY(!query.count("type"));
    }

    void continueWatchingLeavesOutEpisodesItCannotPlace()
    {
        const QUuid series = uuid(10);
        const QUuid episode = uuid(11);
        const QUuid stray = uuid(20);
        m_server.on("GET", listPath,
                    json(text(page(Json::array({bookmark(episode, 2350, "2024-01-01T00:00:00Z", series)})))));
        // The series is missing from the answer, and an episode nobody bookmarked comes along.
        m_server.on("GET", assetsPath,
                    json(text(page(Json::array({asset(episode, "episode", "Серия", 2400),
                                                asset(stray, "episode", "Чужая", 2400)})))));
        const auto cards = outcomeOf(BookmarkService().getContinueWatching());
        QVERIFY(cards.value && *cards.value);
        // The list is there but empty. That differs from nullopt, which stands for no bookmarks or
        // no assets at all.
        QVERIFY((*cards.value)->empty());

        // With the series present, an episode watched beyond 0.95 is still left out.
        m_server.on("GET", assetsPath,
                    json(text(page(Json::array({asset(episode, "episode", "Серия", 2400),
                                                asset(series, "serial", "Сериал", std::nullopt)})))));
        QVERIFY((*outcomeOf(BookmarkService().getContinueWatching()).value)->empty());
    }

    void continueWatchingWithoutBookmarksOrAssetsIsNone()
    {
        m_server.on("GET", listPath, json(text(page(Json::array()))));
        const auto noBookmarks = outcomeOf(BookmarkService().getContinueWatching());
        QVERIFY(noBookmarks.value);
        QCOMPARE(*noBookmarks.value, std::nullopt);
        // With no bookmarks there are no ids to look up, so the second request must not be sent.
        QCOMPARE(m_server.count("GET", assetsPath), 0);

        m_server.on("GET", listPath, json(text(page(Json::array({bookmark(uuid(1), 5, "2024-01-01T00:00:00Z")})))));
        m_server.on("GET", assetsPath, json(text(page(Json::array()))));
        QCOMPARE(*outcomeOf(BookmarkService().getContinueWatching()).value, std::nullopt);
    }

    // Unlike getBookmarks, this read does not swallow failures. The first half fails in the
    // bookmark request, the second in the assets request that follows a good one.
    void continueWatchingPassesErrorsOn()
    {
        m_server.on("GET", listPath, json("{}", 500));
        QCOMPARE(outcomeOf(BookmarkService().getContinueWatching()).error->kind(), ApiError::Kind::status);

        m_server.on("GET", listPath, json(text(page(Json::array({bookmark(uuid(1), 5, "2024-01-01T00:00:00Z")})))));
        // The id is a number where a UUID text is expected, so decoding fails although the status
        // is fine.
        m_server.on("GET", assetsPath, json(R"({"items":[{"id":1}]})"));
        QCOMPARE(outcomeOf(BookmarkService().getContinueWatching()).error->kind(), ApiError::Kind::decoding);
    }
};

// Creates a main with a core application only, which gives the coroutines an event loop without
// needing a display.
QTEST_GUILESS_MAIN(BookmarkServiceTest)
#include "tst_bookmarkservice.moc"
