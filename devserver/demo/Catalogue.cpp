/*
 * Finds catalogue records and ranks or filters them for related titles and search. Lookups return
 * pointers into the catalogue's own containers, null when nothing matches, so callers must not
 * keep them past the catalogue. The film and series lists hold only ids, which are resolved
 * through m_assets. Search folds both the query and the stored text with foldForSearch, so the two
 * sides compare alike.
 */
#include "demo/Catalogue.h"

#include <algorithm>

// The demo catalogue's lookups: by id and key, related titles and search.
namespace devserver {

namespace {

// Picks the shortest encoding by the size of c. For example, 0x435 takes two bytes: 0xc0 | 0x10 is
// 0xd0 and 0x80 | 0x35 is 0xb5.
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
    // Decodes one character, folds it and encodes it again. "Ж" is 0xd0 0x96, which decodes to
    // 0x416, gains 0x20 and comes out as 0x436, "ж". The length checks keep a sequence cut off at
    // the end from being read past the string.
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
            // Four-byte sequences also come this way and are copied unchanged.
            out.push_back(static_cast<char>(b)); // not UTF-8: compared byte by byte
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        else if (c >= 0x410 && c <= 0x42f)
            c += 0x20;
        // "Ё" (0x401) lies outside the capital range tested above, so both of its cases are mapped
        // here.
        if (c == 0x401 || c == 0x451)
            c = 0x435; // ё -> е
        appendUtf8(out, c);
        i += length;
    }
    return out;
}

std::string Person::fullName() const { return lastName.empty() ? firstName : firstName + " " + lastName; }

const Asset *Catalogue::asset(const std::string &id) const
{
    // The map is keyed by lower-case ids, so callers may pass any case. Keys in assetByKey, by
    // contrast, must match exactly.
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
    // The number is compared as text, so "12" finds collection 12 but "012" does not. The first
    // match in list order wins.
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

// An unknown id and an asset without a series both give an empty string.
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
    // A season or episode is judged by its series. The result of asset() is dereferenced directly,
    // so a non-empty serialId must name an existing asset.
    const Asset &root = a.serialId.empty() ? a : *asset(a.serialId);
    std::vector<std::pair<int, std::string>> scored;
    // Only the first director credit counts.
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
                // Without the empty check, two titles that both lack a director would count as
                // related.
                score = !director(root).empty() && director(other) == director(root) ? 1 : 0;
            } else {
                for (const auto &g : other.genres)
                    score += std::count(root.genres.begin(), root.genres.end(), g) ? 1 : 0;
            }
            if (score > 0)
                scored.emplace_back(score, id);
        }
    }
    // Stability keeps equal scores in list order, films before series.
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
    // An empty needle is found in every string, so a blank query would otherwise return the whole
    // catalogue.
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
    // Episodes are matched by titleAlias alone and come out in id order, the order of the map.
    for (const auto &[id, a] : m_assets)
        if (a.type == "episode" && matches(a.titleAlias))
            hits.emplace_back("episode", a.id);
    return hits;
}

} // namespace devserver
