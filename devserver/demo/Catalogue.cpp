#include "demo/Catalogue.h"

#include <algorithm>
#include <cmath>

namespace devserver {

namespace {

const std::set<std::string> kRoles = {"unknown", "actor", "director", "producer", "writer", "host", "guestStar"};
const std::set<std::string> kRatings = {"G", "PG", "PG13", "R", "NC17"};

double number(const std::string &text) { return text.empty() ? 0 : std::stod(text); }

// Release dates spread over the year by key, so lists do not all show the 1st of January.
TimePoint releaseDate(int year, const std::string &key)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = static_cast<int>(std::hash<std::string>{}(key) % 12);
    tm.tm_mday = static_cast<int>(std::hash<std::string>{}(key + "d") % 28) + 1;
    return std::chrono::system_clock::from_time_t(timegm(&tm));
}

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    }
}

} // namespace

std::string foldForSearch(const std::string &utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        char32_t c;
        size_t length;
        if (b < 0x80) {
            c = b;
            length = 1;
        } else if ((b >> 5) == 0x6 && i + 1 < utf8.size()) {
            c = ((b & 0x1f) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3f);
            length = 2;
        } else if ((b >> 4) == 0xe && i + 2 < utf8.size()) {
            c = ((b & 0x0f) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3f) << 6)
                | (static_cast<unsigned char>(utf8[i + 2]) & 0x3f);
            length = 3;
        } else {
            out.push_back(static_cast<char>(b)); // not UTF-8: compared byte by byte
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        else if (c >= 0x410 && c <= 0x42f)
            c += 0x20;
        if (c == 0x401 || c == 0x451)
            c = 0x435; // ё -> е
        appendUtf8(out, c);
        i += length;
    }
    return out;
}

std::string Person::fullName() const { return lastName.empty() ? firstName : firstName + " " + lastName; }

Catalogue::Catalogue(const std::string &dir, std::string baseUrl)
    : m_base(std::move(baseUrl))
{
    std::map<std::string, std::string> genreTitles;
    for (const auto &row : readTable(dir + "/genres.tsv", 2)) {
        genreTitles[row[0]] = row[1];
        m_genres.push_back(row[1]);
    }
    for (const auto &row : readTable(dir + "/countries.tsv", 4))
        m_countries.push_back({std::stoi(row[0]), row[1], row[2], row[3]});
    for (const auto &row : readTable(dir + "/persons.tsv", 4))
        m_persons.push_back({row[0], uuidFromKey("person/" + row[0]), "person-" + row[0], row[1], row[2], row[3]});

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
        for (const auto &flag : split(row[10], ',')) {
            a.kids = a.kids || flag == "kids";
            a.premium = a.premium || flag == "premium";
        }
        for (const auto &credit : split(row[11], ',')) {
            const auto colon = credit.find(':');
            if (credit.empty())
                continue;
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
        film.duration = std::stoi(row[9]) * 60;
        m_films.push_back(film.id);
        addAsset(std::move(film));
    }
    for (const auto &row : readTable(dir + "/series.tsv", 14)) {
        Asset serial = baseAsset(row, "serial");
        const int episodeMinutes = std::stoi(row[9]);
        const auto seasonSizes = split(row[13], ',');
        std::string previousEpisode;
        for (size_t s = 0; s < seasonSizes.size(); ++s) {
            const int seasonNo = static_cast<int>(s) + 1;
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
                    m_assets[previousEpisode].nextId = episode.id;
                }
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
        if (set.source.empty() || (set.source.front() != '@' && !collection(set.source)))
            throw std::runtime_error("devserver: item set " + set.key + " names an unknown collection");
        m_itemsets.push_back(std::move(set));
    }
    for (const auto &row : readTable(dir + "/banners.tsv", 5))
        m_banners.push_back({row[0], row[1], row[2], row[3], row[4]});
}

void Catalogue::addAsset(Asset asset)
{
    m_assetIds[asset.key] = asset.id;
    const std::string id = asset.id;
    m_assets[id] = std::move(asset);
}

const Asset *Catalogue::asset(const std::string &id) const
{
    const auto it = m_assets.find(lowerCase(id));
    return it == m_assets.end() ? nullptr : &it->second;
}

const Asset *Catalogue::assetByKey(const std::string &key) const
{
    const auto it = m_assetIds.find(key);
    return it == m_assetIds.end() ? nullptr : asset(it->second);
}

const Person *Catalogue::person(const std::string &id) const
{
    const std::string wanted = lowerCase(id);
    for (const auto &p : m_persons)
        if (p.id == wanted)
            return &p;
    return nullptr;
}

const Person *Catalogue::personByKey(const std::string &key) const
{
    for (const auto &p : m_persons)
        if (p.key == key)
            return &p;
    return nullptr;
}

const Collection *Catalogue::collection(const std::string &keyOrId) const
{
    for (const auto &c : m_collections)
        if (c.key == keyOrId || c.id == lowerCase(keyOrId) || std::to_string(c.number) == keyOrId)
            return &c;
    return nullptr;
}

const Section *Catalogue::section(const std::string &keyOrId) const
{
    for (const auto &s : m_sections)
        if (s.key == keyOrId || s.id == lowerCase(keyOrId))
            return &s;
    return nullptr;
}

std::vector<const Itemset *> Catalogue::itemsets(const std::string &sectionKey) const
{
    std::vector<const Itemset *> sets;
    for (const auto &set : m_itemsets)
        if (set.section == sectionKey)
            sets.push_back(&set);
    return sets;
}

std::string Catalogue::serialOf(const std::string &assetId) const
{
    const Asset *a = asset(assetId);
    return a ? a->serialId : std::string();
}

bool Catalogue::playable(const Asset &asset, const Viewer &viewer) const
{
    return !asset.premium || viewer.subscribed;
}

std::vector<std::string> Catalogue::related(const Asset &a, const std::string &relation) const
{
    const Asset &root = a.serialId.empty() ? a : *asset(a.serialId);
    std::vector<std::pair<int, std::string>> scored;
    auto director = [](const Asset &x) {
        for (const auto &c : x.cast)
            if (c.role == "director")
                return c.personKey;
        return std::string();
    };
    for (const auto *list : {&m_films, &m_serials}) {
        for (const auto &id : *list) {
            const Asset &other = m_assets.at(id);
            if (other.id == root.id)
                continue;
            int score = 0;
            if (relation == "sequel") {
                score = !director(root).empty() && director(other) == director(root) ? 1 : 0;
            } else {
                for (const auto &g : other.genres)
                    score += std::count(root.genres.begin(), root.genres.end(), g) ? 1 : 0;
            }
            if (score > 0)
                scored.emplace_back(score, id);
        }
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto &l, const auto &r) { return l.first > r.first; });
    std::vector<std::string> ids;
    for (const auto &[score, id] : scored)
        ids.push_back(id);
    return ids;
}

std::vector<std::pair<std::string, std::string>> Catalogue::search(const std::string &query) const
{
    const std::string q = foldForSearch(trim(query));
    std::vector<std::pair<std::string, std::string>> hits;
    if (q.empty())
        return hits;
    auto matches = [&](const std::string &text) { return foldForSearch(text).find(q) != std::string::npos; };
    for (const auto *list : {&m_films, &m_serials})
        for (const auto &id : *list) {
            const Asset &a = m_assets.at(id);
            if (matches(a.title) || matches(a.titleOriginal))
                hits.emplace_back(a.type, a.id);
        }
    for (const auto &p : m_persons)
        if (matches(p.fullName()) || matches(p.lastName))
            hits.emplace_back("person", p.id);
    for (const auto &[id, a] : m_assets)
        if (a.type == "episode" && matches(a.titleAlias))
            hits.emplace_back("episode", a.id);
    return hits;
}

Json Catalogue::images(const std::string &folder, const std::vector<std::string> &names, const std::string &type) const
{
    Json list = Json::array();
    int order = 0;
    for (const auto &name : names) {
        const auto underscore = name.rfind('_');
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

Json Catalogue::assetImages(const Asset &asset, bool posters) const
{
    const Asset *owner = assetByKey(asset.imageKey);
    const std::string folder = "assets/" + (owner ? owner->key : asset.key);
    if (posters)
        return images(folder, {"poster_215x325", "poster_430x650"}, "poster");
    return images(folder, {"background_1920x1080", "background_752x421", "background_455x255"}, "background");
}

Json Catalogue::persons(const Asset &asset) const
{
    Json list = Json::array();
    for (const auto &credit : asset.cast) {
        const Person *p = personByKey(credit.personKey);
        list.push_back(personDto(*p, credit.role, 0, {}));
    }
    return list;
}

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
    if (a.type == "movie")
        j["duration"] = a.duration;
    else if (a.type == "episode")
        j["duration"] = static_cast<long long>(std::lround(a.episodeDuration)); // whole seconds in list rows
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
