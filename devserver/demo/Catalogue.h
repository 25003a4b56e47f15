#pragma once
#include "demo/Util.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace devserver {

struct Credit {
    std::string personKey;
    std::string role; // a person role raw value
};

struct Asset {
    std::string key, id, uri;
    std::string type; // movie, serial, season, episode
    std::string title, titleAlias, titleOriginal, description;
    int year = 0;
    std::vector<std::string> genres; // titles
    std::vector<int> countries;
    std::string mpaa;
    double kinopoisk = 0, imdb = 0;
    int duration = 0;             // seconds, films
    double episodeDuration = 0;   // seconds, episodes
    bool kids = false, premium = false;
    std::vector<Credit> cast;
    std::string imageKey;         // whose pictures it shows
    std::string serialId, seasonId;
    int displayOrder = 0;
    std::vector<std::string> children; // seasons of a series, episodes of a season
    std::string prevId, nextId;        // neighbouring episodes
};

struct Person {
    std::string key, id, uri, firstName, lastName, middleName;
    std::string fullName() const;
};

struct Collection {
    std::string key, id, title, description;
    int number = 0; // the numeric id the API also answers to
    int displayPriority = 0;
    std::vector<std::string> assetIds;
};

struct Itemset {
    std::string section, key, id, title, itemsType, datasourceType, displayType, source;
};

struct Banner {
    std::string key, title, description, linkItemType, link;
};

struct Country {
    int id = 0;
    std::string title, codeIso2, phoneCode;
};

struct Section {
    std::string key, id, title, englishTitle, description;
};

// What a viewer's own state adds to catalogue answers.
struct Viewer {
    bool subscribed = false;
    const std::map<std::string, int> *bookmarks = nullptr; // asset id -> position in seconds
};

// The demo catalogue, read from the fixture tables, and its API payloads.
class Catalogue {
public:
    // Throws std::runtime_error when a table is missing or inconsistent.
    Catalogue(const std::string &fixturesDir, std::string baseUrl);

    void setBaseUrl(std::string baseUrl) { m_base = std::move(baseUrl); }
    const std::string &baseUrl() const { return m_base; }

    const Asset *asset(const std::string &id) const;
    const Asset *assetByKey(const std::string &key) const;
    const Person *person(const std::string &id) const;
    const Person *personByKey(const std::string &key) const;
    const Collection *collection(const std::string &keyOrId) const;
    const std::vector<std::string> &films() const { return m_films; }
    const std::vector<std::string> &serials() const { return m_serials; }
    const std::vector<Person> &persons() const { return m_persons; }
    const std::vector<Collection> &collections() const { return m_collections; }
    const std::vector<Section> &sections() const { return m_sections; }
    const Section *section(const std::string &keyOrId) const;
    std::vector<const Itemset *> itemsets(const std::string &sectionKey) const;
    const std::vector<Banner> &banners() const { return m_banners; }
    const std::vector<Country> &countries() const { return m_countries; }
    const std::vector<std::string> &genres() const { return m_genres; }
    // Films and series sharing a genre, most shared first; the same director's work for sequels.
    std::vector<std::string> related(const Asset &asset, const std::string &relation) const;
    // Films and series whose titles match, then persons whose names match, then episodes.
    std::vector<std::pair<std::string, std::string>> search(const std::string &query) const; // (kind, id)
    bool playable(const Asset &asset, const Viewer &viewer) const;
    // The film or episode a bookmark or watch mark belongs to, with its series.
    std::string serialOf(const std::string &assetId) const;

    // The 3-minute demo film of set-up (media/demo), two variants with "ru" and "en" audio.
    std::string contentUrl() const { return m_base + "media/demo/master.m3u8"; }

    Json assetDto(const Asset &asset, const Viewer &viewer) const;
    Json assetListItem(const Asset &asset, const Viewer &viewer) const;
    Json assetShort(const Asset &asset) const;
    Json personDto(const Person &person, const std::string &role, int includeAssets, const Viewer &viewer) const;
    Json collectionDto(const Collection &collection, int includeAssets, const Viewer &viewer) const;
    Json countryDto(const Country &country) const;
    Json sectionDto(const Section &section) const;
    Json images(const std::string &folder, const std::vector<std::string> &names, const std::string &type) const;
    Json assetImages(const Asset &asset, bool posters) const;
    std::string imageUrl(const std::string &relative) const { return m_base + "media/images/" + relative; }

private:
    Json seasonDto(const Asset &season, const Viewer &viewer) const;
    Json episodeDto(const Asset &episode, const Viewer &viewer) const;
    Json persons(const Asset &asset) const;
    // Members that several asset records write in the same order.
    void putRelease(Json &j, const Asset &asset) const;
    void putImages(Json &j, const Asset &asset) const;
    Json countriesOf(const Asset &asset) const;
    void addAsset(Asset asset);

    std::string m_base;
    std::map<std::string, Asset> m_assets; // by id
    std::map<std::string, std::string> m_assetIds; // key -> id
    std::vector<std::string> m_films, m_serials;
    std::vector<Person> m_persons;
    std::vector<Collection> m_collections;
    std::vector<Section> m_sections;
    std::vector<Itemset> m_itemsets;
    std::vector<Banner> m_banners;
    std::vector<Country> m_countries;
    std::vector<std::string> m_genres;
};

// Lower case for Latin and Cyrillic letters, with "ё" read as "е", for matching search queries.
std::string foldForSearch(const std::string &utf8);

} // namespace devserver
