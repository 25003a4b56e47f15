/*
 * Registers the handlers for a profile's bookmarks, favourites and watched list, and for
 * complaints. Each handler authenticates first and then checks its input. The list handlers reach
 * the profile through stateOf when reading, so a caller without one gets an empty list, and
 * through requireState when writing, so the same caller gets a 403. Each list is a map keyed by
 * asset id: pick filters and sorts it, the entries become JSON, and page cuts out the part asked
 * for.
 */
#include "demo/DemoBackendImpl.h"

#include "demo/Answers.h"

#include <httplib.h>

#include <algorithm>
#include <set>

namespace devserver {

namespace {

// The entries of one profile list, newest first, optionally only `ids`, optionally one per series.
template<typename Entry, typename Date>
std::vector<std::pair<std::string, const Entry *>> pick(const std::map<std::string, Entry> &entries, Date date,
                                                        const std::optional<std::vector<std::string>> &ids,
                                                        bool groupBySerials, const Catalogue &catalogue)
{
    // The pairs point into `entries`, so use the result before an entry is erased from that map.
    std::vector<std::pair<std::string, const Entry *>> picked;
    // Without `ids` every entry passes; with an empty list none does. An entry also matches
    // through its series, so the id of a series brings in its episodes.
    for (const auto &[id, entry] : entries)
        if (!ids || std::find(ids->begin(), ids->end(), id) != ids->end()
            || std::find(ids->begin(), ids->end(), catalogue.serialOf(id)) != ids->end())
            picked.emplace_back(id, &entry);
    // Entries with equal dates keep the map's order, by id, so pages do not shuffle between
    // requests.
    std::stable_sort(picked.begin(), picked.end(),
                     [&](const auto &l, const auto &r) { return date(*l.second) > date(*r.second); });
    // This relies on the sort above: the first entry met for a series is its newest. With episodes
    // of one series at 10:00 and 12:00 and a film at 11:00, the 12:00 episode and the film remain.
    // Entries without a series all stay.
    if (groupBySerials) {
        std::set<std::string> seen;
        std::vector<std::pair<std::string, const Entry *>> grouped;
        for (const auto &item : picked) {
            const std::string serial = catalogue.serialOf(item.first);
            if (serial.empty() || seen.insert(serial).second)
                grouped.push_back(item);
        }
        picked = grouped;
    }
    return picked;
}

Json bookmarkDto(const std::string &id, const Bookmark &b, const Catalogue &catalogue)
{
    Json j;
    j["assetId"] = id;
    // The member is left out, not sent empty, when the asset has no series.
    if (const std::string serial = catalogue.serialOf(id); !serial.empty())
        j["serialId"] = serial;
    j["position"] = b.position;
    j["createdDate"] = isoDate(b.createdDate);
    return j;
}

Json watchedDto(const std::string &id, TimePoint last, const Catalogue &catalogue)
{
    Json j;
    j["id"] = id;
    j["lastDate"] = isoDate(last);
    if (const std::string serial = catalogue.serialOf(id); !serial.empty())
        j["serialId"] = serial;
    return j;
}

// These two let pick sort either kind of map: a bookmark carries its date inside, while the other
// lists map an id straight to a date.
TimePoint bookmarkDate(const Bookmark &b) { return b.createdDate; }
TimePoint plainDate(const TimePoint &t) { return t; }

} // namespace

// The handlers run after this function has returned, so they hold `this` and copies of the local
// helpers, never references to them.
void DemoBackend::Impl::personalRoutes()
{
    // Shared by the bookmark and watched calls. Series and seasons are refused with 400, an
    // unknown id with 404 by assetParam.
    auto playableParam = [this](const std::string &id) -> const Asset & {
        const Asset &a = assetParam(id);
        if (a.type != "movie" && a.type != "episode")
            throw HttpError(400, "only films and episodes have a position");
        return a;
    };

    route("POST", "/v1/bookmarks/assets/{}", [this, playableParam](Context &c) {
        const Caller caller = authenticate(c.req);
        const Asset &a = playableParam(c.params[0]);
        // With `required` true, intMember throws instead of returning nothing, which is why the
        // result can be dereferenced at once.
        const long long position = *intMember(jsonBody(c.req), "position", true);
        if (position < 0 || position > 24 * 3600)
            throw HttpError(400, "\"position\" must lie between 0 and 86400 seconds");
        // The range check makes the narrowing to int lossless. Assigning replaces an earlier
        // bookmark and renews its date, so the asset moves to the front of the list.
        requireState(caller).bookmarks[a.id] = {static_cast<int>(position), now()};
        sendNoContent(c.res);
    });

    // One asset's entries (a series' own or its episodes'), and a page of them all.
    auto history = [this](const std::string &path, auto entriesOf, auto dateOf, auto dtoOf) {
        // Answers a bare array without paging. A known asset with no entry gives an empty array,
        // not a 404.
        route("GET", path + "/{}", [this, entriesOf, dateOf, dtoOf](Context &c) {
            const Caller caller = authenticate(c.req);
            const Asset &a = assetParam(c.params[0]);
            Json list = Json::array();
            if (ProfileState *state = stateOf(caller))
                for (const auto &[id, entry] :
                     pick(entriesOf(*state), dateOf, std::vector<std::string>{a.id}, false, catalogue()))
                    list.push_back(dtoOf(id, *entry, catalogue()));
            sendJson(c.res, list);
        });
        // The query is read before the state, so a malformed parameter is a 400 even for a caller
        // without a profile. The total counts what is left after filtering and grouping.
        route("GET", path, [this, entriesOf, dateOf, dtoOf](Context &c) {
            const Caller caller = authenticate(c.req);
            const auto ids = c.query.uuids("ids");
            const bool group = c.query.boolean("groupBySerials").value_or(false);
            const Paging p = paging(c.query);
            Json all = Json::array();
            if (ProfileState *state = stateOf(caller))
                for (const auto &[id, entry] : pick(entriesOf(*state), dateOf, ids, group, catalogue()))
                    all.push_back(dtoOf(id, *entry, catalogue()));
            sendJson(c.res, page(all, p));
        });
    };
    // The `auto &` return type matters: pick keeps pointers into the map, and with a returned copy
    // they would dangle before the loop reads them.
    history(
        "/v1/bookmarks/assets", [](ProfileState &s) -> auto & { return s.bookmarks; }, bookmarkDate, bookmarkDto);
    history(
        "/v1/watched/assets", [](ProfileState &s) -> auto & { return s.watched; }, plainDate, watchedDto);

    route("POST", "/v1/favorites/assets/{}", [this](Context &c) {
        const Caller caller = authenticate(c.req);
        const Asset &a = assetParam(c.params[0]);
        if (a.type != "movie" && a.type != "serial")
            throw HttpError(400, "only films and series can be favourites");
        // emplace leaves an existing entry alone, so adding a favourite twice keeps its first
        // date.
        requireState(caller).favorites.emplace(a.id, now());
        sendNoContent(c.res);
    });

    route("DELETE", "/v1/favorites/assets/{}", [this](Context &c) {
        const Caller caller = authenticate(c.req);
        const Asset &a = assetParam(c.params[0]);
        // Erasing an asset that is not in the list does nothing and gets the same answer, so the
        // call can be repeated.
        requireState(caller).favorites.erase(a.id);
        sendNoContent(c.res);
    });

    route("GET", "/v1/favorites/assets", [this](Context &c) {
        const Caller caller = authenticate(c.req);
        const Paging p = paging(c.query, 100);
        Json all = Json::array();
        if (ProfileState *state = stateOf(caller))
            for (const auto &[id, added] : pick(state->favorites, plainDate, std::nullopt, false, catalogue())) {
                // The result is used without a null test: stored ids are expected to be in the
                // catalogue, and the POST above stores only ids it has looked up there.
                const Asset *a = catalogue().asset(id);
                Json j;
                j["id"] = id;
                if (!a->serialId.empty())
                    j["serialId"] = a->serialId;
                j["type"] = a->type;
                j["createDate"] = isoDate(*added);
                all.push_back(j);
            }
        sendJson(c.res, page(all, p));
    });

    route("POST", "/v1/watched/assets/{}", [this, playableParam](Context &c) {
        const Caller caller = authenticate(c.req);
        const Asset &a = playableParam(c.params[0]);
        const long long total = *intMember(jsonBody(c.req), "totalDuration", true);
        if (total <= 0)
            throw HttpError(400, "\"totalDuration\" must be positive");
        requireState(caller).watched[a.id] = now();
        // Read after the write above, and kept in a local because assetDto receives its address.
        const auto positions = bookmarkPositions(caller);
        sendJson(c.res, catalogue().assetDto(a, {caller.subscribed, &positions}));
    });

    for (const std::string kind : {"vod", "tv"}) {
        // `kind` is captured by value, since the loop variable ends with each turn.
        route("POST", "/v1/complaints/" + kind, [this, kind](Context &c) {
            const Caller caller = authenticate(c.req);
            const Json body = jsonBody(c.req);
            const std::string item = uuidMember(body, "itemId");
            const std::string type = enumMember(body, "complaintType", kComplaintTypes, true);
            const std::string description = stringMember(body, "description", false);
            if (kind == "vod" ? !catalogue().asset(item) : !live().channel(item))
                throw HttpError(404, kind == "vod" ? "no such asset" : "no such channel");
            Json entry;
            entry["kind"] = kind;
            entry["itemId"] = item;
            entry["complaintType"] = type;
            // stringMember gives "" for an absent, null or empty description alike; looking at the
            // body again keeps an explicit empty one and omits the other two.
            if (body.contains("description") && !body.at("description").is_null())
                entry["description"] = description;
            // An anonymous caller may complain too; both ids are then empty.
            entry["accountId"] = caller.account ? caller.account->id : "";
            entry["profileId"] = caller.profileId;
            entry["date"] = isoDate(now());
            complaints.push_back(entry);
            say("complaint about " + kind + " item " + item + ": " + type);
            sendNoContent(c.res);
        });
    }
}

} // namespace devserver
