/*
 * Registers the GET endpoints of the catalogue and builds the answers that depend on the caller's
 * profile. A typical list handler authenticates, checks the query, gathers records, filters and
 * orders them, turns them into JSON and cuts out the requested page last. Rows of the main
 * sections draw on collections, banners, channels or the profile's own bookmarks, favourites and
 * watched titles. Bookmark positions are fetched for the request and passed on by pointer inside
 * the viewer, so the local map must live until the JSON is built.
 */
#include "demo/DemoBackendImpl.h"

#include "demo/Answers.h"

#include <httplib.h>

#include <algorithm>
#include <set>

namespace devserver {

namespace {

// The orderBy values that orderAssets() understands. A missing value becomes an empty string,
// which keeps the order in which the assets were gathered.
const std::set<std::string> kAssetOrders = {"title", "releaseDate", "rating"};

// The sorts are stable, so assets that tie keep their incoming order and pages stay consistent
// between requests. Titles are compared byte by byte, not by the rules of a language. Release
// order looks at the year, newest first, and ratings run from the highest down.
void orderAssets(std::vector<const Asset *> &assets, const std::string &order)
{
    if (order == "title")
        std::stable_sort(assets.begin(), assets.end(), [](auto *l, auto *r) { return l->title < r->title; });
    else if (order == "releaseDate")
        std::stable_sort(assets.begin(), assets.end(), [](auto *l, auto *r) { return l->year > r->year; });
    else if (order == "rating")
        std::stable_sort(assets.begin(), assets.end(), [](auto *l, auto *r) { return l->kinopoisk > r->kinopoisk; });
}

} // namespace

// Accepts both the @ names that item sets use and the names that appear in collection URLs, so
// both ways in give the same list. A caller without a profile state, or an unknown source, gets an
// empty list. The ids are not checked against the catalogue; callers look each one up and skip
// those it does not know.
std::vector<std::string> DemoBackend::Impl::dynamicIds(const std::string &source, const Caller &caller)
{
    std::vector<std::pair<TimePoint, std::string>> dated;
    if (ProfileState *state = stateOf(caller)) {
        if (source == "@bookmarks" || source == "continue-watch")
            for (const auto &[id, b] : state->bookmarks)
                dated.emplace_back(b.createdDate, id);
        else if (source == "@favorites" || source == "favorites")
            for (const auto &[id, t] : state->favorites)
                dated.emplace_back(t, id);
        else if (source == "@watched" || source == "watched")
            for (const auto &[id, t] : state->watched)
                dated.emplace_back(t, id);
    }
    // Newest first; ids with equal dates stay in the order in which the state listed them.
    std::stable_sort(dated.begin(), dated.end(), [](const auto &l, const auto &r) { return l.first > r.first; });
    std::vector<std::string> ids;
    for (const auto &[t, id] : dated)
        ids.push_back(id);
    return ids;
}

// Resolves the banner's link to the id and URI that a client follows. An asset link must be the
// key of a loaded asset, because the pointer is used unchecked. A channel link that matches no
// channel leaves both fields out. Any other link type leads to the demo offer.
Json DemoBackend::Impl::bannerDto(const Banner &b) const
{
    Json j;
    j["title"] = b.title;
    j["description"] = b.description;
    if (b.linkItemType == "asset") {
        const Asset *a = catalogue().assetByKey(b.link);
        j["linkItemId"] = a->id;
        j["linkItemUri"] = a->uri;
    } else if (b.linkItemType == "tvChannel") {
        for (const auto &channel : live().channels())
            if (channel.key == b.link) {
                j["linkItemId"] = channel.id;
                j["linkItemUri"] = channel.key;
            }
    } else {
        j["linkItemId"] = demoOffer().id;
        j["linkItemUri"] = demoOffer().uri;
        j["linkSrc"] = webUrl() + "/subscription/";
    }
    j["linkItemType"] = b.linkItemType;
    j["main"] = catalogue().images("banners/" + b.key, {"main_752x421"}, "banner");
    j["backgrounds"] = catalogue().images("banners/" + b.key, {"background_1920x1080"}, "background");
    return j;
}

// Builds one row of a main section from the source that the set names: all collections, banners or
// channels, a profile list, or a single collection. The empty flag tells whether the source gave
// any items, before content is cut to includeContent, so it is right even when content is left
// out.
Json DemoBackend::Impl::itemset(const Itemset &set, int includeContent, const Caller &caller, bool &empty)
{
    const auto positions = bookmarkPositions(caller);
    // The viewer points at positions, which must therefore be declared first and live as long as
    // the viewer.
    const Viewer viewer{caller.subscribed, &positions};
    Json all = Json::array();
    Json channels = Json::array();
    const Collection *collection = nullptr;
    std::string contentUri;
    if (set.source == "@collections") {
        for (const auto &c : catalogue().collections())
            all.push_back({{"type", "assetCollection"}, {"assetCollection", catalogue().collectionDto(c, 0, viewer)}});
    } else if (set.source == "@banners") {
        for (const auto &b : catalogue().banners())
            all.push_back({{"type", "banner"}, {"banner", bannerDto(b)}});
    } else if (set.source == "@channels") {
        for (const auto &ch : live().channels()) {
            const Json dto = live().channelDto(ch);
            all.push_back({{"type", "tvChannel"}, {"tvChannel", dto}});
            channels.push_back(dto);
        }
    } else {
        std::vector<std::string> ids;
        // front() needs at least one character, and the loader rejects a set with an empty source.
        if (set.source.front() == '@') {
            ids = dynamicIds(set.source, caller);
            // contentUri is the name under which the collection content route serves the same
            // list: @bookmarks becomes continue-watch, while @favorites only loses its first
            // character.
            contentUri = set.source == "@bookmarks" ? "continue-watch" : set.source.substr(1);
        } else {
            // Used unchecked, as is the section further down, because the loader throws on a set
            // whose collection or section does not exist.
            collection = catalogue().collection(set.source);
            ids = collection->assetIds;
            contentUri = collection->key;
        }
        for (const auto &id : ids)
            if (const Asset *a = catalogue().asset(id))
                all.push_back({{"type", "asset"}, {"asset", catalogue().assetListItem(*a, viewer)}});
    }
    empty = all.empty();

    const Section *section = catalogue().section(set.section);
    Json j;
    j["id"] = set.id;
    j["mainSectionId"] = section->id;
    j["uri"] = set.key;
    if (!contentUri.empty())
        j["contentUri"] = contentUri;
    j["itemsType"] = set.itemsType;
    j["datasourceType"] = set.datasourceType;
    j["displayType"] = set.displayType;
    if (!set.title.empty())
        j["title"] = set.title;
    if (collection && !collection->description.empty())
        j["description"] = collection->description;
    // With a count of 0 the field is missing altogether, so code that reads a row has to test for
    // it.
    if (includeContent > 0)
        j["content"] = page(all, {0, includeContent});
    // Sent with a limit of 0, so the collection describes itself here without repeating the assets
    // that belong in content.
    if (collection)
        j["assetCollection"] = catalogue().collectionDto(*collection, 0, viewer);
    // Carries the full channel list, whatever limit applies to content.
    if (!channels.empty())
        j["tvChannels"] = page(channels, {0, static_cast<int>(channels.size())});
    if (!set.title.empty())
        j["localizedData"] = {{"ru", {{"title", set.title}}}};
    return j;
}

// Each id must belong to an existing record of the given kind, since the lookups are used
// unchecked. A kind other than person and channel is treated as an asset.
Json DemoBackend::Impl::searchHit(const std::string &kind, const std::string &id) const
{
    Json j;
    if (kind == "person") {
        const Person *p = catalogue().person(id);
        j["id"] = p->id;
        j["uri"] = p->uri;
        j["title"] = p->fullName();
        j["images"] = catalogue().images("persons/" + p->key, {"vertical_215x325"}, "photo");
    } else if (kind == "channel") {
        const Channel *ch = live().channel(id);
        j["id"] = ch->id;
        j["uri"] = ch->key;
        j["title"] = ch->title;
        j["images"] = catalogue().images("channels/" + ch->key, {"wide_407x230"}, "logo");
    } else {
        const Asset *a = catalogue().asset(id);
        // Built just for its releaseDate, whose calculation is local to the JSON source file.
        // Taking it from there keeps search results and lists on the same date.
        const Json item = catalogue().assetListItem(*a, {});
        j["id"] = a->id;
        j["uri"] = a->uri;
        // An episode's own title only gives its number, such as "Серия 3", so the alias with the
        // serial and season is shown. Episodes also get backgrounds instead of posters.
        j["title"] = a->type == "episode" ? a->titleAlias : a->title;
        j["releaseDate"] = item["releaseDate"];
        j["kinopoiskRating"] = a->kinopoisk;
        j["images"] = catalogue().assetImages(*a, a->type != "episode");
    }
    j["type"] = kind;
    return j;
}

// The handlers run after this function has returned. Whatever they use must be reached through
// this, captured by value or have static storage.
void DemoBackend::Impl::catalogueRoutes()
{
    route("GET", "/v1/main-sections", [this](Context &c) {
        authenticate(c.req);
        Json list = Json::array();
        for (const auto &s : catalogue().sections())
            list.push_back(catalogue().sectionDto(s));
        sendJson(c.res, list);
    });

    route("GET", "/v1/main-sections/{}/itemsets", [this](Context &c) {
        const Caller caller = authenticate(c.req);
        const Section *section = catalogue().section(c.params[0]);
        if (!section)
            throw HttpError(404, "no such section");
        const Paging p = paging(c.query, 10);
        const int include = c.query.integer("includeContent", 12, 0, 100);
        // All rows are built before paging, because only itemset() can tell whether a source is
        // empty. Dropping empty @ rows first means that pages count visible rows only. A row for
        // an ordinary collection stays even when it is empty.
        Json rows = Json::array();
        for (const Itemset *set : catalogue().itemsets(section->key)) {
            bool empty = false;
            Json row = itemset(*set, include, caller, empty);
            // A profile's own rows appear once they hold something.
            if (!(empty && set->source.front() == '@'))
                rows.push_back(row);
        }
        sendJson(c.res, page(rows, p));
    });

    // Joins the items of all the section's rows into one flat list and pages that list, so a page
    // can start in the middle of a row.
    route("GET", "/v1/main-sections/{}", [this](Context &c) {
        const Caller caller = authenticate(c.req);
        const Section *section = catalogue().section(c.params[0]);
        if (!section)
            throw HttpError(404, "no such section");
        const Paging p = paging(c.query);
        const int include = c.query.integer("includeContent", 0, 0, 100);
        Json items = Json::array();
        for (const Itemset *set : catalogue().itemsets(section->key)) {
            bool empty = false;
            // Up to 1000 items are taken from each row. The number must be above 0, or itemset()
            // would leave out the content that is read below.
            const Json row = itemset(*set, 1000, caller, empty);
            if (!row.contains("content"))
                continue;
            for (auto item : row["content"]["items"]) {
                // itemset() embeds collections without assets. When assets are wanted, each
                // collection is found again by its key, which it carries as uri, and rebuilt with
                // up to include of them. The loop variable is a copy, so it can be changed
                // although row is const.
                if (item.contains("assetCollection") && include > 0) {
                    const Collection *col = catalogue().collection(item["assetCollection"]["uri"].get<std::string>());
                    const auto positions = bookmarkPositions(caller);
                    item["assetCollection"] = catalogue().collectionDto(*col, include, {caller.subscribed, &positions});
                }
                items.push_back(item);
            }
        }
        sendJson(c.res, page(items, p));
    });

    // Shared by the three routes registered below it. An empty type lets every kind through, while
    // movie or serial narrows the result.
    auto listing = [this](Context &c, const std::string &type) {
        const Caller caller = authenticate(c.req);
        const Paging p = paging(c.query);
        const std::string order = c.query.oneOf("orderBy", kAssetOrders, "");
        const int genre = c.query.integer("genreId", 0, 1, static_cast<int>(catalogue().genres().size()));
        const auto ids = c.query.uuids("ids");
        std::vector<const Asset *> assets;
        // Ids that are unknown or of another type are dropped without an error. When no type is
        // set, ids may also name seasons and episodes, which the plain listing leaves out because
        // it walks only the films and serials.
        if (ids) {
            for (const auto &id : *ids)
                if (const Asset *a = catalogue().asset(id); a && (type.empty() || a->type == type))
                    assets.push_back(a);
        } else {
            for (const auto *list : {&catalogue().films(), &catalogue().serials()})
                for (const auto &id : *list)
                    if (const Asset *a = catalogue().asset(id); type.empty() || a->type == type)
                        assets.push_back(a);
        }
        // A genre id is a position in the genre list counted from 1, so genreId 3 reads
        // genres()[2], and 0 means no filter. Assets store genre titles, hence the comparison by
        // title.
        if (genre > 0) {
            const std::string title = catalogue().genres()[static_cast<size_t>(genre - 1)];
            assets.erase(std::remove_if(assets.begin(), assets.end(),
                                        [&](const Asset *a) {
                                            return std::find(a->genres.begin(), a->genres.end(), title)
                                                   == a->genres.end();
                                        }),
                         assets.end());
        }
        orderAssets(assets, order);
        const auto positions = bookmarkPositions(caller);
        Json all = Json::array();
        for (const Asset *a : assets)
            all.push_back(catalogue().assetListItem(*a, {caller.subscribed, &positions}));
        sendJson(c.res, page(all, p));
    };
    // Each handler takes its own copy of listing, as the local variable is gone once this function
    // returns.
    route("GET", "/v1/assets", [listing](Context &c) { listing(c, ""); });
    route("GET", "/v1/assets/movies", [listing](Context &c) { listing(c, "movie"); });
    route("GET", "/v1/assets/serials", [listing](Context &c) { listing(c, "serial"); });

    // Static storage lets the handlers below use the set without a capture, long after this call
    // has ended.
    static const std::set<std::string> kListTypes = {"movie", "serial"};
    route("GET", "/v1/assets/collections", [this](Context &c) {
        const Caller caller = authenticate(c.req);
        const std::string type = c.query.oneOf("type", kListTypes, "");
        const Paging p = paging(c.query);
        c.query.oneOf("orderBy", {"displayPriority", "title"}, "");
        const int include = c.query.integer("includeAssets", 0, 0, 100);
        const auto positions = bookmarkPositions(caller);
        Json all = Json::array();
        for (const auto &col : catalogue().collections()) {
            // One asset of the wanted type is enough for the collection to pass, and its other
            // assets are still sent and counted. The lookup is not tested for null because the
            // loader stores only ids it has resolved.
            const bool hasType = type.empty() || std::any_of(col.assetIds.begin(), col.assetIds.end(), [&](auto &id) {
                                     return catalogue().asset(id)->type == type;
                                 });
            if (hasType)
                all.push_back(catalogue().collectionDto(col, include, {caller.subscribed, &positions}));
        }
        sendJson(c.res, page(all, p));
    });

    // Profile lists are not handled here: a name such as favorites is looked up like any other
    // collection key and gives 404 if there is none.
    route("GET", "/v1/assets/collections/{}", [this](Context &c) {
        const Caller caller = authenticate(c.req);
        const Collection *col = catalogue().collection(c.params[0]);
        if (!col)
            throw HttpError(404, "no such collection");
        const int include = c.query.integer("includeAssets", 0, 0, 100);
        const auto positions = bookmarkPositions(caller);
        sendJson(c.res, catalogue().collectionDto(*col, include, {caller.subscribed, &positions}));
    });

    route("GET", "/v1/assets/collections/{}/content", [this](Context &c) {
        const Caller caller = authenticate(c.req);
        const std::string type = c.query.oneOf("type", kListTypes, "");
        const Paging p = paging(c.query);
        const std::string order = c.query.oneOf("orderBy", kAssetOrders, "");
        const std::string &key = c.params[0];
        std::vector<std::string> ids;
        // These names are tested first, so a real collection with one of these keys would be
        // hidden behind the profile's list.
        if (key == "continue-watch" || key == "favorites" || key == "watched")
            ids = dynamicIds(key, caller);
        else if (const Collection *col = catalogue().collection(key))
            ids = col->assetIds;
        else
            throw HttpError(404, "no such collection");
        std::vector<const Asset *> assets;
        for (const auto &id : ids)
            if (const Asset *a = catalogue().asset(id); a && (type.empty() || a->type == type))
                assets.push_back(a);
        // Without orderBy, a profile list stays newest first and a collection keeps the order of
        // its table row.
        orderAssets(assets, order);
        Json all = Json::array();
        for (const Asset *a : assets)
            all.push_back(catalogue().assetShort(*a));
        sendJson(c.res, page(all, p));
    });

    route("GET", "/v1/assets/{}", [this](Context &c) {
        const Caller caller = authenticate(c.req);
        const Asset &a = assetParam(c.params[0]);
        const auto positions = bookmarkPositions(caller);
        sendJson(c.res, catalogue().assetDto(a, {caller.subscribed, &positions}));
    });

    route("GET", "/v1/assets/{}/stream", [this](Context &c) {
        const Caller caller = authenticate(c.req);
        const Asset &a = assetParam(c.params[0]);
        Json j = Json::object();
        // Serials and seasons have nothing to play themselves. They get a trailer and no error,
        // whatever the subscription.
        if (a.type == "serial" || a.type == "season") {
            j["trailer"] = catalogue().contentUrl();
        } else if (catalogue().playable(a, {caller.subscribed, nullptr})) {
            j["content"] = catalogue().contentUrl();
            j["trailer"] = catalogue().contentUrl();
        } else {
            // The refusal travels inside the JSON body instead of being thrown as an HttpError, so
            // the client still receives the trailer.
            j["trailer"] = catalogue().contentUrl();
            j["error"] = {{"code", 403}, {"message", "Фильм доступен по подписке"}};
        }
        sendJson(c.res, j);
    });

    route("GET", "/v1/assets/{}/related", [this](Context &c) {
        const Caller caller = authenticate(c.req);
        const Asset &a = assetParam(c.params[0]);
        const std::string relation = c.query.oneOf("relationType", {"similar", "sequel"}, "");
        // The empty default marks a missing parameter. Elsewhere that means no filter, but here
        // the relation is required.
        if (relation.empty())
            throw HttpError(400, "the query parameter \"relationType\" is required");
        const Paging p = paging(c.query);
        const auto positions = bookmarkPositions(caller);
        Json all = Json::array();
        // The ids from related() must belong to loaded assets, as each lookup is used unchecked.
        for (const auto &id : catalogue().related(a, relation))
            all.push_back(catalogue().assetListItem(*catalogue().asset(id), {caller.subscribed, &positions}));
        sendJson(c.res, page(all, p));
    });

    route("GET", "/v1/persons", [this](Context &c) {
        const Caller caller = authenticate(c.req);
        const Paging p = paging(c.query);
        c.query.oneOf("orderBy", {"lastName", "firstName"}, "");
        const auto assetIds = c.query.uuids("assetId");
        const std::string role = c.query.oneOf("role", kPersonRoles, "");
        Json all = Json::array();
        // With one asset the answer follows its cast, one entry per credit, so a person credited
        // in two roles is listed twice. Without an asset the whole person table is walked and each
        // record appears at most once.
        if (assetIds && assetIds->size() == 1) {
            const Asset &a = assetParam(assetIds->front());
            for (const auto &credit : a.cast)
                if (role.empty() || credit.role == role)
                    all.push_back(catalogue().personDto(*catalogue().personByKey(credit.personKey), credit.role, 0, {}));
        } else if (assetIds) {
            throw HttpError(400, "the query parameter \"assetId\" must be one UUID");
        } else {
            for (const auto &person : catalogue().persons()) {
                // If no role is asked for, everyone passes, credited or not. Otherwise the casts
                // of films and serials are searched for that role; seasons and episodes only copy
                // their serial's cast and would add nothing.
                bool credited = role.empty();
                for (const auto *list : {&catalogue().films(), &catalogue().serials()})
                    for (const auto &id : *list)
                        for (const auto &credit : catalogue().asset(id)->cast)
                            credited = credited || (credit.personKey == person.key && credit.role == role);
                if (credited)
                    all.push_back(catalogue().personDto(person, role, 0, {}));
            }
        }
        sendJson(c.res, page(all, p));
    });

    route("GET", "/v1/persons/{}", [this](Context &c) {
        const Caller caller = authenticate(c.req);
        // Tested before the lookup, so that a malformed id gives 400 and a well-formed but unknown
        // one gives 404.
        if (!isUuid(c.params[0]))
            throw HttpError(400, "the person id must be a UUID");
        const Person *person = catalogue().person(c.params[0]);
        if (!person)
            throw HttpError(404, "no such person");
        const int include = c.query.integer("includeAssets", 0, 0, 100);
        const auto positions = bookmarkPositions(caller);
        sendJson(c.res, catalogue().personDto(*person, "", include, {caller.subscribed, &positions}));
    });

    route("GET", "/v1/search", [this](Context &c) {
        authenticate(c.req);
        const std::string text = c.query.required("q");
        const std::string type = c.query.oneOf("type", kSearchTypes, "");
        const Paging p = paging(c.query);
        auto hits = catalogue().search(text);
        const std::string folded = foldForSearch(trim(text));
        // An empty string is found at position 0 of every title, so without this test a query of
        // blanks would return all channels.
        if (!folded.empty())
            for (const auto &ch : live().channels())
                if (foldForSearch(ch.title).find(folded) != std::string::npos)
                    hits.emplace_back("channel", ch.id);
        Json all = Json::array();
        // The type filter runs after both searches and before paging, so pages cover matching hits
        // only. Channels come last because they were appended to the catalogue's hits.
        for (const auto &[kind, id] : hits)
            if (type.empty() || kind == type)
                all.push_back(searchHit(kind, id));
        sendJson(c.res, page(all, p));
    });

    route("GET", "/v1/countries", [this](Context &c) {
        authenticate(c.req);
        const bool withAssets = c.query.boolean("withAssets").value_or(false);
        Json items = Json::array();
        for (const auto &country : catalogue().countries()) {
            const Json dto = catalogue().countryDto(country);
            // A country passes the withAssets filter if it has at least one film or serial.
            if (!withAssets || dto["movieCount"].get<int>() + dto["serialCount"].get<int>() > 0)
                items.push_back(dto);
        }
        // This list is not paged; totalCount is the number of countries left after the filter.
        sendJson(c.res, {{"totalCount", items.size()}, {"items", items}});
    });
}

} // namespace devserver
