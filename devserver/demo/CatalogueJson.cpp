/*
 * Turns the catalogue's assets, persons, collections, countries and sections into the JSON objects
 * that the API sends. Assets come in two depths: flat list items, and full objects that embed flat
 * items for their serial, season and neighbours. The full object of a serial also nests its
 * seasons, and those nest their episodes. A viewer is handed down through these calls to decide
 * whether content may be played and which bookmark position to add. Several texts, such as the
 * original title, are left out when they are empty.
 */
#include "demo/Catalogue.h"

#include <algorithm>
#include <cmath>

// The demo catalogue's records as the API sends them.
namespace devserver {

namespace {

// Release dates spread over the year by key, so lists do not all show the 1st of January.
TimePoint releaseDate(int year, const std::string &key)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    // The month is 0 to 11 and the day 1 to 28, so the date exists in every month, February
    // included. The added "d" gives the day a hash of its own. std::hash only has to repeat its
    // results within one run of the program, so dates may differ after a restart.
    tm.tm_mon = static_cast<int>(std::hash<std::string>{}(key) % 12);
    tm.tm_mday = static_cast<int>(std::hash<std::string>{}(key + "d") % 28) + 1;
    // timegm reads the fields as UTC, so the server's time zone cannot shift the date.
    return std::chrono::system_clock::from_time_t(timegm(&tm));
}

} // namespace

// Reads the size out of each name, which must end in an underscore, the width, an x and the
// height. In "poster_215x325" the last underscore is at 6 and the x at 10, which gives 215 and
// 325. A name without numbers there makes std::stoi throw.
Json Catalogue::images(const std::string &folder, const std::vector<std::string> &names, const std::string &type) const
{
    Json list = Json::array();
    int order = 0;
    for (const auto &name : names) {
        const auto underscore = name.rfind('_');
        // Searching from the underscore onwards keeps an x in the first part of the name from
        // being taken for the separator.
        const auto x = name.find('x', underscore);
        Json image;
        image["width"] = std::stoi(name.substr(underscore + 1, x - underscore - 1));
        image["height"] = std::stoi(name.substr(x + 1));
        image["url"] = imageUrl(folder + "/" + name + ".jpg");
        image["order"] = order++;
        image["type"] = type;
        image["format"] = "jpg";
        list.push_back(image);
    }
    return list;
}

// Seasons and episodes are copied from their serial at load time and keep its imageKey, so their
// pictures come from the serial's folder. If imageKey names no asset, the asset's own key is used.
Json Catalogue::assetImages(const Asset &asset, bool posters) const
{
    const Asset *owner = assetByKey(asset.imageKey);
    const std::string folder = "assets/" + (owner ? owner->key : asset.key);
    if (posters)
        return images(folder, {"poster_215x325", "poster_430x650"}, "poster");
    return images(folder, {"background_1920x1080", "background_752x421", "background_455x255"}, "background");
}

// Each credit must name a known person, as the pointer is used unchecked; the loader throws on
// credits that do not. The viewer can be empty because no assets are asked for.
Json Catalogue::persons(const Asset &asset) const
{
    Json list = Json::array();
    for (const auto &credit : asset.cast) {
        const Person *p = personByKey(credit.personKey);
        list.push_back(personDto(*p, credit.role, 0, {}));
    }
    return list;
}

// Keeps the order of the asset's own list and skips ids that are not in the country table. Each
// countryDto() call walks all assets to count them, so the cost grows with every country listed.
Json Catalogue::countriesOf(const Asset &asset) const
{
    Json list = Json::array();
    for (int id : asset.countries)
        for (const auto &c : m_countries)
            if (c.id == id)
                list.push_back(countryDto(c));
    return list;
}

void Catalogue::putRelease(Json &j, const Asset &a) const
{
    if (!a.titleOriginal.empty())
        j["titleOriginal"] = a.titleOriginal;
    j["releaseDate"] = isoDate(releaseDate(a.year, a.key));
    j["mpaaRating"] = a.mpaa;
    j["kinopoiskRating"] = a.kinopoisk;
}

void Catalogue::putImages(Json &j, const Asset &a) const
{
    j["posters"] = assetImages(a, true);
    j["backgrounds"] = assetImages(a, false);
}

// Builds the flat form that other objects embed. It refers to its serial and season by id only,
// and that ends the nesting: neighbouring episodes embed each other as next and prev, which would
// never stop if the full form were used there.
Json Catalogue::assetListItem(const Asset &a, const Viewer &viewer) const
{
    Json j;
    j["id"] = a.id;
    if (!a.serialId.empty())
        j["serialId"] = a.serialId;
    if (!a.seasonId.empty())
        j["seasonId"] = a.seasonId;
    j["uri"] = a.uri;
    j["type"] = a.type;
    j["title"] = a.title;
    if (!a.titleAlias.empty())
        j["titleAlias"] = a.titleAlias;
    putRelease(j, a);
    // A film's duration is already in whole seconds. An episode's has a fraction, so 2687.48 is
    // sent as 2687. Serials and seasons get no duration.
    if (a.type == "movie")
        j["duration"] = a.duration;
    else if (a.type == "episode")
        j["duration"] = static_cast<long long>(std::lround(a.episodeDuration)); // whole seconds in list rows
    // Without a bookmark map, or without an entry for this asset, the field is missing rather than
    // 0.
    if (viewer.bookmarks) {
        const auto it = viewer.bookmarks->find(a.id);
        if (it != viewer.bookmarks->end())
            j["bookmarkPosition"] = it->second;
    }
    putImages(j, a);
    return j;
}

Json Catalogue::assetShort(const Asset &a) const
{
    Json j;
    j["id"] = a.id;
    j["uri"] = a.uri;
    j["type"] = a.type;
    j["title"] = a.title;
    putRelease(j, a);
    putImages(j, a);
    return j;
}

// Meant for episodes only, since serialId and seasonId are followed unchecked. The duration keeps
// its fraction here, unlike in list items.
Json Catalogue::episodeDto(const Asset &e, const Viewer &viewer) const
{
    const bool play = playable(e, viewer);
    Json j;
    j["id"] = e.id;
    j["uri"] = e.uri;
    j["type"] = e.type;
    j["title"] = e.title;
    if (!e.titleOriginal.empty())
        j["titleOriginal"] = e.titleOriginal;
    j["displayOrder"] = e.displayOrder;
    j["description"] = e.description;
    j["previewSupported"] = false;
    if (play)
        j["contentUrl"] = contentUrl();
    j["trailerUrl"] = contentUrl();
    j["persons"] = persons(e);
    j["genres"] = e.genres;
    j["isAvailableInCountry"] = true;
    j["isAvailableForPlay"] = play;
    j["releaseDate"] = isoDate(releaseDate(e.year, e.key));
    j["mpaaRating"] = e.mpaa;
    j["kinopoiskRating"] = e.kinopoisk;
    j["duration"] = e.episodeDuration;
    putImages(j, e);
    j["serial"] = assetListItem(*asset(e.serialId), viewer);
    j["season"] = assetListItem(*asset(e.seasonId), viewer);
    if (!e.nextId.empty())
        j["next"] = assetListItem(*asset(e.nextId), viewer);
    if (!e.prevId.empty())
        j["prev"] = assetListItem(*asset(e.prevId), viewer);
    return j;
}

// Expands each child through episodeDto(), so every episode repeats the list items of its serial
// and season. The answer grows with the number of episodes.
Json Catalogue::seasonDto(const Asset &s, const Viewer &viewer) const
{
    Json j;
    j["id"] = s.id;
    j["uri"] = s.uri;
    j["title"] = s.title;
    if (!s.titleOriginal.empty())
        j["titleOriginal"] = s.titleOriginal;
    j["displayOrder"] = s.displayOrder;
    j["isAvailableInCountry"] = true;
    j["isAVailableForPlay"] = playable(s, viewer);
    j["posters"] = assetImages(s, true);
    j["backgrounds"] = assetImages(s, false);
    Json episodes = Json::array();
    for (const auto &id : s.children)
        episodes.push_back(episodeDto(*asset(id), viewer));
    j["episodes"] = episodes;
    return j;
}

Json Catalogue::assetDto(const Asset &a, const Viewer &viewer) const
{
    const bool play = playable(a, viewer);
    // A serial or season is a container, so it gets no contentUrl even if playable() is true;
    // isAvailableForPlay still reports that result.
    const bool playsItself = a.type == "movie" || a.type == "episode";
    Json j;
    j["description"] = a.description;
    j["previewSupported"] = false;
    if (play && playsItself)
        j["contentUrl"] = contentUrl();
    j["trailerUrl"] = contentUrl();
    j["persons"] = persons(a);
    j["genres"] = a.genres;
    j["isAvailableInCountry"] = true;
    j["isAvailableForPlay"] = play;
    j["id"] = a.id;
    j["uri"] = a.uri;
    j["type"] = a.type;
    j["title"] = a.title;
    putRelease(j, a);
    j["imdbRating"] = a.imdb;
    if (a.type == "movie")
        j["duration"] = a.duration;
    else if (a.type == "episode")
        j["duration"] = static_cast<long long>(std::lround(a.episodeDuration));
    putImages(j, a);
    if (a.type == "serial") {
        Json seasons = Json::array();
        for (const auto &id : a.children)
            seasons.push_back(seasonDto(*asset(id), viewer));
        j["seasons"] = seasons;
    }
    // The ids alone decide which links appear: a film has none, a season has its serial, and an
    // episode has its serial, its season and its neighbours.
    if (!a.serialId.empty())
        j["serial"] = assetListItem(*asset(a.serialId), viewer);
    if (!a.seasonId.empty())
        j["season"] = assetListItem(*asset(a.seasonId), viewer);
    if (!a.nextId.empty())
        j["next"] = assetListItem(*asset(a.nextId), viewer);
    if (!a.prevId.empty())
        j["prev"] = assetListItem(*asset(a.prevId), viewer);
    if (a.type == "season" || a.type == "episode")
        j["displayOrder"] = a.displayOrder;
    j["countries"] = countriesOf(a);
    return j;
}

Json Catalogue::personDto(const Person &p, const std::string &role, int includeAssets, const Viewer &viewer) const
{
    Json j;
    j["id"] = p.id;
    j["uri"] = p.uri;
    j["firstName"] = p.firstName;
    if (!p.lastName.empty())
        j["lastName"] = p.lastName;
    if (!p.middleName.empty())
        j["middleName"] = p.middleName;
    if (!role.empty())
        j["role"] = role;
    // The limit covers films and serials together, films first: with a limit of 3 and two matching
    // films, one serial still fits. Seasons and episodes share their serial's cast but are not in
    // these two lists, so they do not use up places.
    if (includeAssets > 0) {
        Json assets = Json::array();
        for (const auto *list : {&m_films, &m_serials})
            for (const auto &id : *list) {
                const Asset &a = m_assets.at(id);
                const bool credited = std::any_of(a.cast.begin(), a.cast.end(),
                                                  [&](const Credit &c) { return c.personKey == p.key; });
                if (credited && static_cast<int>(assets.size()) < includeAssets)
                    assets.push_back(assetListItem(a, viewer));
            }
        j["assets"] = assets;
    }
    j["photosSquare"] = images("persons/" + p.key, {"square_200x200"}, "photo");
    j["photosVertical"] = images("persons/" + p.key, {"vertical_215x325"}, "photo");
    return j;
}

Json Catalogue::collectionDto(const Collection &c, int includeAssets, const Viewer &viewer) const
{
    Json j;
    j["id"] = c.id;
    j["uri"] = c.key;
    j["title"] = c.title;
    j["displayPriority"] = c.displayPriority;
    if (!c.description.empty())
        j["description"] = c.description;
    j["localizedData"] = Json::object();
    j["localizedData"]["ru"] = {{"title", c.title}};
    // totalCount is the size of the whole collection, while items stops at the limit: 30 assets
    // and a limit of 12 give totalCount 30, take 12 and 12 items. A limit of 0 leaves assets out.
    if (includeAssets > 0) {
        Json items = Json::array();
        for (size_t i = 0; i < c.assetIds.size() && static_cast<int>(i) < includeAssets; ++i)
            items.push_back(assetListItem(*asset(c.assetIds[i]), viewer));
        Json page;
        page["totalCount"] = c.assetIds.size();
        page["skip"] = 0;
        page["take"] = includeAssets;
        page["items"] = items;
        j["assets"] = page;
    }
    return j;
}

Json Catalogue::countryDto(const Country &c) const
{
    int movies = 0, serials = 0;
    // Seasons and episodes carry their serial's countries but match neither type, so a serial
    // counts once however many episodes it has. Each comparison adds 1 or 0.
    for (const auto &[id, a] : m_assets) {
        if (std::find(a.countries.begin(), a.countries.end(), c.id) == a.countries.end())
            continue;
        movies += a.type == "movie";
        serials += a.type == "serial";
    }
    Json j;
    j["id"] = c.id;
    j["title"] = c.title;
    j["codeIso2"] = c.codeIso2;
    if (!c.phoneCode.empty())
        j["phoneCode"] = c.phoneCode;
    j["movieCount"] = movies;
    j["serialCount"] = serials;
    return j;
}

Json Catalogue::sectionDto(const Section &s) const
{
    Json j;
    j["id"] = s.id;
    j["uri"] = s.key;
    j["title"] = s.title;
    j["localizedData"] = Json::object();
    j["localizedData"]["en"] = {{"title", s.englishTitle}};
    return j;
}

} // namespace devserver
