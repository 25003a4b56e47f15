/*
 * Loads the demo catalogue from tables into memory and throws at the first reference that fails a
 * check. The reading order matters: genres and persons come before the assets that name them,
 * assets before collections, and sections and collections before item sets. A series row is
 * expanded into a serial, its seasons and its episodes, each stored as an asset of its own. Tables
 * refer to records by readable keys, from which the ids are derived.
 */
#include "demo/Catalogue.h"

#include <algorithm>

// The demo catalogue read from the fixture tables (fixtures/*.tsv), checked as it is read.
namespace devserver {

namespace {

// A credit written without a role is given "unknown", so that value has to stay in this set.
const std::set<std::string> kRoles = {"unknown", "actor", "director", "producer", "writer", "host", "guestStar"};
const std::set<std::string> kRatings = {"G", "PG", "PG13", "R", "NC17"};

// A blank cell counts as 0, while text that does not start with a number makes std::stod throw.
double number(const std::string &text) { return text.empty() ? 0 : std::stod(text); }

} // namespace

Catalogue::Catalogue(const std::string &dir, std::string baseUrl)
    : m_base(std::move(baseUrl))
{
    // Asset rows name genres by key but assets store titles, so this map is needed only during
    // loading. m_genres keeps the row order, and the API's genreId is a position in it: the first
    // row is 1.
    std::map<std::string, std::string> genreTitles;
    for (const auto &row : readTable(dir + "/genres.tsv", 2)) {
        genreTitles[row[0]] = row[1];
        m_genres.push_back(row[1]);
    }
    for (const auto &row : readTable(dir + "/countries.tsv", 4))
        m_countries.push_back({std::stoi(row[0]), row[1], row[2], row[3]});
    for (const auto &row : readTable(dir + "/persons.tsv", 4))
        m_persons.push_back({row[0], uuidFromKey("person/" + row[0]), "person-" + row[0], row[1], row[2], row[3]});

    // Reads the columns that films and series share. Column 9 is left to the caller, because it
    // holds a film's length in one table and the length of an episode in the other.
    auto baseAsset = [&](const std::vector<std::string> &row, const std::string &type) {
        Asset a;
        a.key = row[0];
        a.id = uuidFromKey("asset/" + a.key);
        a.uri = a.key;
        a.type = type;
        a.title = row[1];
        a.titleOriginal = row[2];
        a.year = std::stoi(row[3]);
        for (const auto &g : split(row[4], ',')) {
            if (!genreTitles.count(g))
                throw std::runtime_error("devserver: " + a.key + " names an unknown genre " + g);
            a.genres.push_back(genreTitles[g]);
        }
        for (const auto &c : split(row[5], ','))
            a.countries.push_back(std::stoi(c));
        a.mpaa = row[6];
        if (!kRatings.count(a.mpaa))
            throw std::runtime_error("devserver: " + a.key + " has an unknown rating " + a.mpaa);
        a.kinopoisk = number(row[7]);
        a.imdb = number(row[8]);
        // Flags can only be switched on, and a word other than these two is ignored.
        for (const auto &flag : split(row[10], ',')) {
            a.kids = a.kids || flag == "kids";
            a.premium = a.premium || flag == "premium";
        }
        for (const auto &credit : split(row[11], ',')) {
            const auto colon = credit.find(':');
            if (credit.empty())
                continue;
            // "anna:director" gives the key anna and the role director. Plain "anna" has no colon,
            // so substr takes the whole text and the role becomes unknown.
            Credit c{credit.substr(0, colon), colon == std::string::npos ? "unknown" : credit.substr(colon + 1)};
            if (!personByKey(c.personKey) || !kRoles.count(c.role))
                throw std::runtime_error("devserver: " + a.key + " has a bad credit " + credit);
            a.cast.push_back(c);
        }
        a.description = row[12];
        a.imageKey = a.key;
        return a;
    };

    for (const auto &row : readTable(dir + "/films.tsv", 13)) {
        Asset film = baseAsset(row, "movie");
        // The table gives minutes and the asset holds seconds: 95 becomes 5700.
        film.duration = std::stoi(row[9]) * 60;
        m_films.push_back(film.id);
        addAsset(std::move(film));
    }
    for (const auto &row : readTable(dir + "/series.tsv", 14)) {
        Asset serial = baseAsset(row, "serial");
        const int episodeMinutes = std::stoi(row[9]);
        // One number for each season: "10,8" means ten episodes in the first and eight in the
        // second.
        const auto seasonSizes = split(row[13], ',');
        // Declared outside the season loop so that the next and prev links run on from the last
        // episode of one season to the first of the following one.
        std::string previousEpisode;
        for (size_t s = 0; s < seasonSizes.size(); ++s) {
            const int seasonNo = static_cast<int>(s) + 1;
            // Starting from a copy carries over genres, countries, cast, rating, flags and image
            // key. Whatever differs for a season must be overwritten below, and episodes are
            // copied from the season in the same way.
            Asset season = serial;
            season.key = serial.key + "-" + std::to_string(seasonNo);
            season.id = uuidFromKey("asset/" + season.key);
            season.uri = season.key;
            season.type = "season";
            season.title = "Сезон " + std::to_string(seasonNo);
            season.titleOriginal = serial.titleOriginal.empty() ? "" : "Season " + std::to_string(seasonNo);
            season.year = serial.year + static_cast<int>(s);
            season.serialId = serial.id;
            season.displayOrder = seasonNo;
            // By now the serial lists the seasons already built. Without this, season 2 would hold
            // season 1 among its episodes.
            season.children.clear();
            season.description = "Сезон " + std::to_string(seasonNo) + " сериала «" + serial.title + "».";
            const int episodes = std::stoi(seasonSizes[s]);
            for (int e = 1; e <= episodes; ++e) {
                Asset episode = season;
                episode.key = season.key + "-" + std::to_string(e);
                episode.id = uuidFromKey("asset/" + episode.key);
                episode.uri = episode.key;
                episode.type = "episode";
                episode.title = "Серия " + std::to_string(e);
                episode.titleAlias = serial.title + ". Сезон " + std::to_string(seasonNo) + ", серия " + std::to_string(e);
                episode.titleOriginal = serial.titleOriginal.empty() ? "" : "Episode " + std::to_string(e);
                episode.seasonId = season.id;
                episode.displayOrder = e;
                // Episodes run a little over or under their nominal length, in fractions of a second.
                episode.episodeDuration = episodeMinutes * 60 + ((e * 37 + seasonNo * 11) % 90) - 45 + 0.48;
                episode.description = "Серия " + std::to_string(e) + " сезона " + std::to_string(seasonNo)
                                      + " сериала «" + serial.title + "».";
                if (!previousEpisode.empty()) {
                    episode.prevId = previousEpisode;
                    // The previous episode has already been moved into m_assets, so its forward
                    // link has to be set there.
                    m_assets[previousEpisode].nextId = episode.id;
                }
                // The id is read for the chain and the child list before the episode is moved away
                // below.
                previousEpisode = episode.id;
                season.children.push_back(episode.id);
                addAsset(std::move(episode));
            }
            serial.children.push_back(season.id);
            addAsset(std::move(season));
        }
        m_serials.push_back(serial.id);
        addAsset(std::move(serial));
    }

    // Counts collections from 1 in row order. The name hides the number() helper for the rest of
    // the constructor.
    int number = 0;
    for (const auto &row : readTable(dir + "/collections.tsv", 5)) {
        Collection c{row[0], uuidFromKey("collection/" + row[0]), row[1], row[3], ++number, std::stoi(row[2]), {}};
        for (const auto &key : split(row[4], ',')) {
            const Asset *a = assetByKey(key);
            if (!a)
                throw std::runtime_error("devserver: collection " + c.key + " names an unknown asset " + key);
            c.assetIds.push_back(a->id);
        }
        m_collections.push_back(std::move(c));
    }

    // Key, Russian title and English title of each section, in the order in which the API lists
    // them.
    const std::vector<std::vector<std::string>> sections = {
        {"main", "Главная", "Home"},  {"movies", "Фильмы", "Movies"}, {"serials", "Сериалы", "Series"},
        {"tv", "ТВ", "TV"},           {"kids", "Детям", "Kids"},      {"personal", "Мое", "My"},
        {"search", "Поиск", "Search"}};
    for (const auto &s : sections)
        m_sections.push_back({s[0], uuidFromKey("section/" + s[0]), s[1], s[2], ""});

    for (const auto &row : readTable(dir + "/itemsets.tsv", 7)) {
        Itemset set{row[0], row[1], uuidFromKey("itemset/" + row[1]), row[2], row[3], row[4], row[5], row[6]};
        if (!section(set.section))
            throw std::runtime_error("devserver: item set " + set.key + " names an unknown section");
        // The empty test must come first, since front() needs a character. Names starting with @
        // are not looked up here; one that itemset() does not recognise ends up as an empty list.
        if (set.source.empty() || (set.source.front() != '@' && !collection(set.source)))
            throw std::runtime_error("devserver: item set " + set.key + " names an unknown collection");
        m_itemsets.push_back(std::move(set));
    }
    for (const auto &row : readTable(dir + "/banners.tsv", 5))
        m_banners.push_back({row[0], row[1], row[2], row[3], row[4]});
}

// Makes the asset reachable by key and by id. Adding the same key and id again replaces the
// earlier asset without an error.
void Catalogue::addAsset(Asset asset)
{
    m_assetIds[asset.key] = asset.id;
    const std::string id = asset.id;
    m_assets[id] = std::move(asset);
}

} // namespace devserver
