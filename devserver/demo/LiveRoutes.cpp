/*
 * Registers the routes for channels, their genres, the programme guide and the live streams. The
 * /v1 handlers authenticate the caller first, then check parameters, ask LiveTv for the data and
 * send it as JSON; bad input leaves as an HttpError, which the dispatching code turns into an
 * answer. The /live route works without a caller and serves the sliding playlist and its segments.
 * Guide and streams both take their time from the back end's clock, so changing that clock moves
 * them together.
 */
#include "demo/DemoBackendImpl.h"

#include "demo/Answers.h"

#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace devserver {

void DemoBackend::Impl::liveRoutes()
{
    // The handlers below capture this helper by value, because they are stored in the router and
    // outlive this function. The channels are passed as pointers into LiveTv's own list.
    auto channelList = [this](Context &c, std::vector<const Channel *> channels) {
        Json items = Json::array();
        for (const Channel *ch : channels)
            items.push_back(live().channelDto(*ch));
        Json j;
        j["items"] = items;
        j["totalCount"] = items.size();
        sendJson(c.res, j);
    };

    route("GET", "/v1/channels", [this, channelList](Context &c) {
        authenticate(c.req);
        // A single "id" switches the answer from a list to one bare channel object, and an unknown
        // one is a 404.
        if (c.query.has("id")) {
            const std::string id = c.query.required("id");
            if (!isUuid(id))
                throw HttpError(400, "the query parameter \"id\" must be a UUID");
            const Channel *ch = live().channel(id);
            if (!ch)
                throw HttpError(404, "no such channel");
            sendJson(c.res, live().channelDto(*ch));
            return;
        }
        const auto ids = c.query.uuids("ids");
        std::vector<const Channel *> channels;
        // Without "ids" every channel is listed. With it the result keeps LiveTv's order, not the
        // order of the query, and unknown ids simply match nothing.
        for (const auto &ch : live().channels())
            if (!ids || std::find(ids->begin(), ids->end(), ch.id) != ids->end())
                channels.push_back(&ch);
        channelList(c, channels);
    });

    route("GET", "/v1/channels/popular1", [this, channelList](Context &c) {
        authenticate(c.req);
        std::vector<const Channel *> channels;
        // Popularity is not measured: the first five channels of the list are taken.
        for (const auto &ch : live().channels())
            if (channels.size() < 5)
                channels.push_back(&ch);
        channelList(c, channels);
    });

    route("GET", "/v1/channels/genres", [this](Context &c) {
        authenticate(c.req);
        Json items = Json::array();
        for (const auto &g : live().genres())
            items.push_back(live().genreDto(g));
        Json j;
        j["items"] = items;
        j["totalCount"] = items.size();
        sendJson(c.res, j);
    });

    route("GET", "/v1/tv-channels/{}/stream", [this](Context &c) {
        const Caller caller = authenticate(c.req);
        if (!isUuid(c.params[0]))
            throw HttpError(400, "the channel id must be a UUID");
        const Channel *ch = live().channel(c.params[0]);
        if (!ch)
            throw HttpError(404, "no such channel");
        Json j = Json::object();
        // A refusal is not thrown: the JSON carries an error object together with the offer, in
        // place of "url", so the app can show what to buy.
        if (!ch->premium || caller.subscribed) {
            j["url"] = live().streamUrl(*ch);
        } else {
            j["error"] = {{"code", 403}, {"message", "Канал доступен по подписке"}};
            j["subscriptions"] = Json::array({subscriptionDto(demoOffer(), caller.account)});
        }
        sendJson(c.res, j);
    });

    // Shared by the two guide routes. Here the parameter is mandatory, the ids set the order of
    // the channels, and an id without a channel is skipped, so a stale one does not spoil the
    // whole answer.
    auto channelsParam = [this](const Query &query) {
        const auto ids = query.uuids("channelIds");
        if (!ids)
            throw HttpError(400, "the query parameter \"channelIds\" is required");
        std::vector<const Channel *> channels;
        for (const auto &id : *ids)
            if (const Channel *ch = live().channel(id))
                channels.push_back(ch);
        return channels;
    };

    route("GET", "/v1/epg/on-air", [this, channelsParam](Context &c) {
        authenticate(c.req);
        Json list = Json::array();
        // A channel with nothing on air is left out, so the list can be shorter than the one asked
        // for.
        for (const Channel *ch : channelsParam(c.query))
            if (const auto airing = live().onAir(*ch, now()))
                list.push_back(live().epgDto(*ch, *airing));
        sendJson(c.res, list);
    });

    route("GET", "/v1/epg/schedule", [this, channelsParam](Context &c) {
        authenticate(c.req);
        const auto channels = channelsParam(c.query);
        const auto start = parseDate(c.query.required("startDate"));
        const auto end = parseDate(c.query.required("endDate"));
        if (!start || !end)
            throw HttpError(400, "\"startDate\" and \"endDate\" must be dates");
        // Exactly 168 hours passes and one second more is refused, as is an end equal to the
        // start. The limit bounds the number of airings computed for one request.
        if (*end <= *start || *end - *start > std::chrono::hours(24 * 7))
            throw HttpError(400, "the schedule spans at most seven days, forwards");
        Json items = Json::array();
        // Items are grouped by channel and run by time only within each channel.
        for (const Channel *ch : channels)
            for (const auto &airing : live().schedule(*ch, *start, *end))
                items.push_back(live().epgDto(*ch, airing));
        Json j;
        j["items"] = items;
        j["totalCount"] = items.size();
        sendJson(c.res, j);
    });

    // The player asks for these without a bearer token, as players do.
    route("GET", "/live/{}/{}", [this](Context &c) {
        // A malformed id gets the same 404 as an unknown channel here, unlike the 400 of the
        // stream route.
        const Channel *ch = isUuid(c.params[0]) ? live().channel(c.params[0]) : nullptr;
        if (!ch)
            throw HttpError(404, "no such channel");
        const std::string &file = c.params[1];
        if (file == "playlist.m3u8") {
            const std::string playlist = live().playlist(*ch, now());
            if (playlist.empty())
                throw HttpError(503, "the live segments were not made at set-up");
            // The playlist changes as segments are completed, so a cached copy would stall the
            // player.
            c.res.set_header("Cache-Control", "no-cache");
            c.res.set_content(playlist, "application/vnd.apple.mpegurl");
            return;
        }
        const std::string prefix = "seg_", suffix = ".ts";
        // The name must be longer than prefix and suffix together, seven characters, so "seg_.ts"
        // fails. For "seg_199.ts" the three characters from position 4 remain: 199.
        const bool named = file.size() > prefix.size() + suffix.size() && file.rfind(prefix, 0) == 0
                           && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0;
        const std::string digits = named ? file.substr(prefix.size(), file.size() - prefix.size() - suffix.size()) : "";
        // Fifteen digits stay well inside long long, whose largest value has 19, so stoll below
        // cannot overflow. Signs and other characters are refused too.
        if (digits.empty() || digits.size() > 15 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
            throw HttpError(404, "no such segment");
        // The number is not a file index: LiveTv maps it to a file of the loop and gives nothing
        // when it lies outside the live range. That case and an unreadable file share one answer.
        const auto path = live().segmentFile(*ch, std::stoll(digits), now());
        std::ifstream in(path ? *path : std::string(), std::ios::binary);
        if (!path || !in)
            throw HttpError(404, "this segment is not live");
        std::ostringstream content;
        content << in.rdbuf();
        c.res.set_content(content.str(), "video/mp2t");
    });
}

} // namespace devserver
