#pragma once
// Answers of the catalogue endpoints for the view model tests, built from a few numbers.
#include "ServiceTestSupport.h"

#include <QSignalSpy>
#include <QTest>

#include <string>

namespace quenvia::test {

// An asset list item; number n gives id uuid(n) and the title "Asset n".
inline Json assetItem(int n, const char *type = "movie")
{
    return Json{{"id", idText(uuid(n))},
                {"uri", "asset-" + std::to_string(n)},
                {"type", type},
                {"title", "Asset " + std::to_string(n)},
                {"kinopoiskRating", 7.5}};
}

// An item set of `count` assets numbered from first*100; number n gives id uuid(1000 + n).
inline Json assetItemset(int n, int count = 3, const char *displayType = "verticalPoster",
                         const char *dataSource = "static")
{
    Json items = Json::array();
    for (int i = 0; i < count; ++i)
        items.push_back(Json{{"type", "asset"}, {"asset", assetItem(n * 100 + i)}});
    return Json{{"id", idText(uuid(1000 + n))},
                {"mainSectionId", idText(uuid(999))},
                {"uri", "itemset-" + std::to_string(n)},
                {"contentUri", "collection-" + std::to_string(n)},
                {"itemsType", "asset"},
                {"datasourceType", dataSource},
                {"displayType", displayType},
                {"title", "Row " + std::to_string(n)},
                {"content", page(std::move(items))}};
}

// An item set of banners, which no row draws.
inline Json bannerItemset(int n)
{
    Json itemset = assetItemset(n, 0);
    itemset["itemsType"] = "banner";
    itemset["content"] = page(Json::array({Json{{"type", "banner"}}}));
    return itemset;
}

inline Json pageOf(Json items, qint64 total = 100)
{
    Json answer = page(std::move(items));
    answer["totalCount"] = total;
    return answer;
}

// Item sets numbered first .. first + count - 1.
inline Json itemsetPage(int first, int count)
{
    Json items = Json::array();
    for (int i = 0; i < count; ++i)
        items.push_back(assetItemset(first + i));
    return pageOf(std::move(items));
}

inline ScriptedAnswer delayed(ScriptedAnswer answer, int ms)
{
    answer.delayMs = ms;
    return answer;
}

// The raw queries of the requests to one path, in order.
inline QStringList queriesTo(const ScriptedServer &server, const std::string &path)
{
    QStringList queries;
    for (const auto &request : server.requests()) {
        if (request.path == path)
            queries << QString::fromStdString(request.rawQuery);
    }
    return queries;
}

// Lets the event loop run for a while: answers that should not arrive get their chance.
inline void settle(int ms = 300)
{
    QTest::qWait(ms);
}

} // namespace quenvia::test
