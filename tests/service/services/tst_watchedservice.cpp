/*
 * Checks how WatchedService reads the watch history, either for one asset or as a page of the
 * whole history, and how it turns entries into a map by id. Each test registers its answers first,
 * waits for the read and compares the entries, or the query text where the paging is chosen by the
 * service. A failed read gives an empty result and a log line, so callers see no error.
 */
#include <QTest>

#include "ServerTestCase.h"
#include "ServiceTestSupport.h"
#include "services/WatchedService.h"

using namespace quenvia;
using namespace quenvia::test;

namespace {

// The serialId key is present just for entries that belong to a serial.
Json watched(const QUuid &id, const char *lastDate, std::optional<QUuid> serial = {})
{
    Json item{{"id", idText(id)}, {"lastDate", lastDate}};
    if (serial)
        item["serialId"] = idText(*serial);
    return item;
}

const std::string listPath = "/v1/watched/assets";

} // namespace

class WatchedServiceTest : public ServerTestCase
{
    Q_OBJECT

private Q_SLOTS:

    // Id 1 occurs twice, so the list has three entries and the map two. The later position in the
    // answer wins, not the later date: the map holds 2023-12-01 although 2024-01-01 came first.
    void oneAssetReads()
    {
        const QUuid series = uuid(10);
        const Json answer = Json::array({watched(uuid(1), "2024-01-01T10:00:00Z", series),
                                         watched(uuid(2), "2024-01-02T10:00:00Z", series),
                                         watched(uuid(1), "2023-12-01T10:00:00Z", series)});
        m_server.on("GET", listPath + "/" + idText(series), json(text(answer)));
        const WatchedService service;
        const auto list = QCoro::waitFor(service.getAssetWatched(series));
        QCOMPARE(list.size(), size_t(3));
        QCOMPARE(list[0].serialId, std::optional<QUuid>(series));

        const auto map = QCoro::waitFor(service.getAssetWatchedMap(series));
        QCOMPARE(map.size(), size_t(2));
        QCOMPARE(map.at(uuid(1)).lastDate, QDateTime(QDate(2023, 12, 1), QTime(10, 0), Qt::UTC));
    }

    // Without ids the page size is 60; with two ids it is 2, one per id. An unset groupBySerials
    // is left out of the query, while false is sent.
    void historyPageAsksForOnePerIdElse60_data()
    {
        QTest::addColumn<std::optional<std::vector<QUuid>>>("ids");
        QTest::addColumn<std::optional<bool>>("groupBySerials");
        QTest::addColumn<QString>("expectedQuery");
        QTest::newRow("no ids") << std::optional<std::vector<QUuid>>() << std::optional<bool>()
                                << QStringLiteral("skip=0&take=60");
        QTest::newRow("two ids, not grouped")
            << std::optional<std::vector<QUuid>>({uuid(1), uuid(2)}) << std::optional<bool>(false)
            << QString::fromStdString("groupBySerials=false&ids=" + idText(uuid(1)) + "%2C" + idText(uuid(2))
                                      + "&skip=0&take=2");
    }

    void historyPageAsksForOnePerIdElse60()
    {
        QFETCH(std::optional<std::vector<QUuid>>, ids);
        QFETCH(std::optional<bool>, groupBySerials);
        QFETCH(QString, expectedQuery);
        m_server.on("GET", listPath,
                    json(text(page(Json::array({watched(uuid(1), "2024-01-01T00:00:00Z"),
                                                watched(uuid(1), "2024-02-01T00:00:00Z")})))));
        const auto map = QCoro::waitFor(WatchedService().getWatchedMap(ids, groupBySerials));
        // The query is compared as text, so the order of its parameters counts too.
        QCOMPARE(QString::fromStdString(m_server.requests().front().rawQuery), expectedQuery);
        QCOMPARE(map.size(), size_t(1));
        // Both entries have the same id, and the second in the answer is the one kept.
        QCOMPARE(map.at(uuid(1)).lastDate.date(), QDate(2024, 2, 1));
    }

    // One path fails on its status, the other on an id that cannot be decoded, and both end in an
    // empty result. Each of the three reads logs its own message, so it is announced three times.
    void failedReadsAreEmpty()
    {
        m_server.on("GET", listPath + "/" + idText(uuid(1)), json("{}", 500));
        m_server.on("GET", listPath, json(R"({"totalCount":1,"items":[{"id":"x"}]})"));
        const WatchedService service;
        QTest::ignoreMessage(QtInfoMsg, "Error when load watched");
        QVERIFY(QCoro::waitFor(service.getAssetWatched(uuid(1))).empty());
        QTest::ignoreMessage(QtInfoMsg, "Error when load watched");
        QVERIFY(QCoro::waitFor(service.getAssetWatchedMap(uuid(1))).empty());
        QTest::ignoreMessage(QtInfoMsg, "Error when load watched");
        QVERIFY(QCoro::waitFor(service.getWatchedMap(std::nullopt, true)).empty());
    }
};

QTEST_GUILESS_MAIN(WatchedServiceTest)
#include "tst_watchedservice.moc"
