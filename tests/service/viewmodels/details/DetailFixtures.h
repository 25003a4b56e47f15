/*
 * Builds JSON answers for the detail tests. The builders stack: serialRecord starts from
 * assetRecord and adds seasons filled by episodeRecord, which in turn uses listItem to point back
 * at its series and season. The functions and the path constant are inline, so several sources can
 * include the header without clashing definitions.
 */
#pragma once
// Answers of the asset, related, bookmark, watch-history, favourites and person requests, as the
// service sends them.
#include "ServiceTestSupport.h"

#include <string>
#include <vector>

namespace quenvia::test {

// One picture, whose address names its size, so a test can tell which one was chosen.
inline Json images(int width, int height)
{
    const std::string url = "https://img.test/" + std::to_string(width) + "x" + std::to_string(height) + ".jpg";
    return Json::array({Json{{"width", width}, {"height", height}, {"url", url}, {"format", "jpg"}}});
}

// The title doubles as the uri.
inline Json listItem(const QUuid &id, const char *type, const std::string &title)
{
    return Json{{"id", idText(id)}, {"uri", title}, {"type", type}, {"title", title}, {"posters", images(215, 325)}};
}

// The values sit close to edges: 5399 seconds is one short of 90 minutes, so rounding up would
// show 90 instead of 89, and the four genres are one more than a page shows.
inline Json assetRecord(const QUuid &id, const char *type, const std::string &title, bool playable = true)
{
    return Json{{"id", idText(id)},
                {"uri", title},
                {"type", type},
                {"title", title},
                {"isAvailableInCountry", true},
                {"isAvailableForPlay", playable},
                {"genres", Json::array({"драма", "комедия", "триллер", "ужасы"})},
                {"countries", Json::array({Json{{"id", 1}, {"title", "Россия"}, {"codeIso2", "RU"},
                                                {"movieCount", 0}, {"serialCount", 0}}})},
                {"duration", 5399},
                {"releaseDate", "2019-06-15T12:00:00.000Z"},
                {"kinopoiskRating", 7.36},
                {"persons", Json::array({Json{{"id", idText(uuid(900))}, {"uri", "p"}, {"firstName", "Анна"},
                                              {"lastName", "Иванова"}, {"role", "actor"}}})},
                {"backgrounds", images(1920, 1080)}};
}

// The duration has a fraction here, unlike the whole seconds of assetRecord. The display order is
// 1 for each episode, whatever its place in the season.
inline Json episodeRecord(const QUuid &id, const QUuid &serial, const QUuid &season)
{
    return Json{{"id", idText(id)},
                {"uri", "e"},
                {"type", "episode"},
                {"title", "Серия"},
                {"previewSupported", false},
                {"persons", Json::array()},
                {"genres", Json::array()},
                {"isAvailableInCountry", true},
                {"isAvailableForPlay", true},
                {"displayOrder", 1},
                {"duration", 2699.9},
                {"serial", listItem(serial, "serial", "s")},
                {"season", listItem(season, "season", "season")}};
}

// A series whose seasons hold the given episode ids, season n with display order n.
inline Json serialRecord(const QUuid &id, const std::vector<std::vector<QUuid>> &seasons, bool playable = true)
{
    Json record = assetRecord(id, "serial", "Сериал", playable);
    Json list = Json::array();
    // Raised while the season's title is built. Braced lists are evaluated from left to right, so
    // displayOrder sees the new value: the first season gets 1 in both places.
    int order = 0;
    for (const auto &episodes : seasons) {
        // Made up afresh on each call, so a test cannot expect a fixed season id; the episodes
        // carry the same one as their season.
        const QUuid seasonId = QUuid::createUuid();
        Json entries = Json::array();
        for (const auto &episode : episodes)
            entries.push_back(episodeRecord(episode, id, seasonId));
        list.push_back(Json{{"id", idText(seasonId)}, {"uri", "season"}, {"title", "Сезон " + std::to_string(++order)},
                            {"displayOrder", order}, {"episodes", entries}});
    }
    // Set even when no seasons were given, so the record then holds an empty list, not a missing
    // field.
    record["seasons"] = list;
    return record;
}

// The date is passed on as written, so the caller decides which bookmark is the newest.
inline Json bookmarkEntry(const QUuid &asset, int position, const char *date)
{
    return Json{{"assetId", idText(asset)}, {"position", position}, {"createdDate", date}};
}

inline Json favoriteEntry(const QUuid &id)
{
    return Json{{"id", idText(id)}, {"type", "movie"}, {"createDate", "2024-05-01T12:00:00.000Z"}};
}

inline std::string assetPath(const QUuid &id)
{
    // Joins the same id text that the records carry, so a path and its answer agree.
    return "/v1/assets/" + idText(id);
}

inline const std::string favoritesPath = "/v1/favorites/assets";

} // namespace quenvia::test
