#pragma once
// The demo back end's state and routing, shared by the files that add its routes.
#include "demo/DemoBackend.h"
#include "demo/Jwt.h"
#include "demo/Request.h"
#include "core/Http.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace devserver {

namespace detail {

using Seconds = std::chrono::seconds;

inline long long epochSeconds(TimePoint t) { return std::chrono::duration_cast<Seconds>(t.time_since_epoch()).count(); }

inline void sendJson(httplib::Response &res, const Json &body, int status = 200)
{
    res.status = status;
    res.set_content(body.dump(), "application/json; charset=utf-8");
}

inline void sendNoContent(httplib::Response &res)
{
    res.status = 204;
    res.body.clear();
}

inline void sendHtml(httplib::Response &res, const std::string &title, const std::string &body, int status = 200)
{
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_content("<!doctype html><html lang=\"ru\"><head><meta charset=\"utf-8\"><title>" + htmlEscape(title)
                        + "</title><style>body{font-family:sans-serif;max-width:40em;margin:2em auto;padding:0 1em}"
                          "input,button{font-size:1em;padding:.3em}li{margin:.4em 0}</style></head><body><h1>"
                        + htmlEscape(title) + "</h1>" + body + "</body></html>",
                    "text/html; charset=utf-8");
}

// Values of an application/x-www-form-urlencoded body.
inline std::map<std::string, std::string> formFields(const httplib::Request &req)
{
    std::map<std::string, std::string> fields;
    for (const auto &pair : split(req.body, '&')) {
        const auto eq = pair.find('=');
        if (eq != std::string::npos)
            fields[percentDecode(pair.substr(0, eq), true)] = percentDecode(pair.substr(eq + 1), true);
    }
    return fields;
}

inline std::vector<std::string> pathSegments(const std::string &path)
{
    std::vector<std::string> segments;
    for (const auto &part : split(path, '/'))
        if (!part.empty())
            segments.push_back(part);
    return segments;
}

struct Session {
    std::string id;
    std::string accountId; // empty: anonymous
    std::string profileId;
    std::string deviceUniqueId;
    std::string refreshToken;
    TimePoint refreshExpires;
    int generation = 0;
};

struct DeviceCode {
    std::string code;
    Json device;
    TimePoint expires;
    std::string approvedAccountId;
};

struct PhoneCode {
    std::string code;
    TimePoint expires;
    int attempts = 0;
};

struct OnetimeToken {
    std::string accountId;
    TimePoint expires;
};

// Who sends a request, from its bearer token.
struct Caller {
    Session *session = nullptr;
    Account *account = nullptr; // null: anonymous
    std::string profileId;      // the token's profile
    bool subscribed = false;
};

} // namespace detail

using namespace detail;

struct DemoBackend::Impl {
    using Params = std::vector<std::string>;
    struct Context {
        const httplib::Request &req;
        httplib::Response &res;
        Params params;
        Query query;
    };
    using Handler = std::function<void(Context &)>;
    struct Route {
        std::string method;
        std::vector<std::string> pattern; // "{}" captures one segment
        Handler handler;
    };

    DemoBackend &q;
    DemoOptions options;
    std::string secret;
    mutable std::mutex mutex;
    std::map<std::string, Account> accounts;
    std::map<std::string, Session> sessions;
    std::map<std::string, std::string> refreshTokens; // token -> session id
    std::map<std::string, DeviceCode> deviceCodes;
    std::map<std::string, PhoneCode> phoneCodes;
    std::map<std::string, OnetimeToken> onetimeTokens;
    std::map<std::string, std::string> webSessions; // cookie -> account id
    Json complaints = Json::array();
    int deviceNumber = 0;
    std::vector<Route> routes;

    Impl(DemoBackend &owner, DemoOptions o)
        : q(owner)
        , options(std::move(o))
        , secret(randomToken(32))
    {
    }

    TimePoint now() const { return options.clock ? options.clock() : std::chrono::system_clock::now(); }

    void say(const std::string &line) const
    {
        if (options.say) {
            options.say(line);
        } else {
            std::printf("devserver: %s\n", line.c_str());
            std::fflush(stdout);
        }
    }

    const Catalogue &catalogue() const { return *q.m_catalogue; }
    const LiveTv &live() const { return *q.m_live; }
    std::string webUrl() const { return catalogue().baseUrl() + "web"; }

    // ---- accounts and tokens ----

    Account &addAccount(const std::string &key, const std::string &phone)
    {
        Account a;
        a.id = uuidFromKey("account/" + key);
        a.phone = phone;
        a.phoneConfirmed = true;
        a.createdDate = now() - std::chrono::hours(24 * 200);
        return accounts[a.id] = a;
    }

    void seed()
    {
        Account &demo = addAccount("demo", kDemoPhone);
        demo.email = "demo@quenvia.example";
        demo.emailConfirmed = true;
        demo.username = "demo";
        demo.profiles = {
            {uuidFromKey("profile/demo-adult"), "Андрей", "avatar1", false, "", ""},
            {uuidFromKey("profile/demo-child"), "Маша", "avatar5", true, "PG", "1234"},
        };
        demo.externalLogins = {{"apple", "demo-apple-user", "demo@privaterelay.example"}};
        Device phone;
        phone.id = "device-" + std::to_string(++deviceNumber);
        phone.createdDate = demo.createdDate;
        phone.lastActivityDate = now() - std::chrono::hours(30);
        phone.uniqueId = uuidFromKey("device/demo-phone");
        phone.deviceType = "androidPhone";
        phone.name = "Pixel";
        phone.model = "Pixel 7";
        phone.manufacturer = "Google";
        phone.osName = "Android";
        phone.osVersion = "14";
        phone.appVersion = "2.3.1";
        demo.devices.push_back(phone);
        // A web session too: the TV's device list leaves browsers out.
        Device browser;
        browser.id = "device-" + std::to_string(++deviceNumber);
        browser.createdDate = demo.createdDate;
        browser.lastActivityDate = now() - std::chrono::hours(5);
        browser.uniqueId = uuidFromKey("device/demo-browser");
        browser.deviceType = "browser";
        browser.name = "Firefox";
        browser.osName = "Windows";
        browser.osVersion = "11";
        demo.devices.push_back(browser);
        // Something to continue and something already liked, so the personal rows are not empty.
        ProfileState &state = demo.state[demo.profiles[0].id];
        const Asset *film = catalogue().assetByKey("f04");
        const Asset *episode = catalogue().assetByKey("s01-1-2");
        state.bookmarks[film->id] = {1520, now() - std::chrono::hours(2)};
        state.bookmarks[episode->id] = {610, now() - std::chrono::hours(100)};
        state.favorites[catalogue().assetByKey("f16")->id] = now() - std::chrono::hours(48);
        state.favorites[catalogue().assetByKey("s08")->id] = now() - std::chrono::hours(20);
        state.watched[catalogue().assetByKey("f09")->id] = now() - std::chrono::hours(72);
        demo.state[demo.profiles[1].id].favorites[catalogue().assetByKey("f15")->id] = now() - std::chrono::hours(5);

        Account &premium = addAccount("premium", kPremiumPhone);
        premium.username = "premium";
        premium.profiles = {{uuidFromKey("profile/premium-adult"), "Ольга", "avatar2", false, "", ""}};
        UserSubscription s;
        s.subscriptionUri = demoOffer().uri;
        s.connectedDate = now() - std::chrono::hours(24 * 40);
        s.cycleStart = now() - std::chrono::hours(24 * 10);
        s.cycleEnd = s.cycleStart + std::chrono::hours(24 * 30);
        premium.subscriptions.push_back(s);
    }

    Account *accountByPhone(const std::string &phone)
    {
        for (auto &[id, a] : accounts)
            if (a.phone == phone)
                return &a;
        return nullptr;
    }

    Account *account(const std::string &id)
    {
        const auto it = accounts.find(id);
        return it == accounts.end() ? nullptr : &it->second;
    }

    void registerDevice(Account &account, const Json &info)
    {
        const std::string uniqueId = info.value("uniqueId", "");
        Device *device = nullptr;
        for (auto &d : account.devices)
            if (d.uniqueId == uniqueId)
                device = &d;
        if (!device) {
            account.devices.emplace_back();
            device = &account.devices.back();
            device->id = "device-" + std::to_string(++deviceNumber);
            device->createdDate = now();
        }
        device->lastActivityDate = now();
        device->uniqueId = uniqueId;
        device->deviceType = deviceTypeFor(info.value("deviceType", ""));
        device->name = info.value("name", "");
        device->model = info.value("model", "");
        device->manufacturer = info.value("manufacturer", "");
        device->osName = info.value("osName", "");
        device->osVersion = info.value("osVersion", "");
        device->appVersion = info.value("appVersion", "");
    }

    Json tokenAnswer(Session &session)
    {
        const TimePoint issued = now();
        const TimePoint expires = issued + Seconds(options.accessTokenSeconds);
        Account *a = account(session.accountId);
        Json claims;
        claims["iss"] = "devserver";
        claims["sub"] = a ? a->id : kAnonymousSub;
        if (a) {
            claims["accountId"] = a->id;
            claims["profileId"] = session.profileId;
        }
        claims["countryId"] = std::to_string(a ? a->countryId : 1);
        claims["subscriptions"] = a ? a->subscriptionClaim() : "";
        claims["sid"] = session.id;
        claims["gen"] = session.generation;
        claims["iat"] = epochSeconds(issued);
        claims["exp"] = epochSeconds(expires);
        if (!session.refreshToken.empty())
            refreshTokens.erase(session.refreshToken);
        session.refreshToken = randomToken(32);
        session.refreshExpires = issued + Seconds(options.refreshTokenSeconds);
        refreshTokens[session.refreshToken] = session.id;
        Json answer;
        answer["accessToken"] = signJwt(claims, secret);
        answer["refreshToken"] = session.refreshToken;
        answer["expiresIn"] = isoDate(expires);
        answer["issuedAt"] = isoDate(issued);
        return answer;
    }

    Session &newSession(const std::string &accountId, const Json &device)
    {
        Session s;
        s.id = randomUuid();
        s.accountId = accountId;
        s.deviceUniqueId = device.value("uniqueId", "");
        if (Account *a = account(accountId)) {
            if (!a->profiles.empty())
                s.profileId = a->profiles.front().id;
            registerDevice(*a, device);
        }
        return sessions[s.id] = s;
    }

    Caller authenticate(const httplib::Request &req)
    {
        const std::string header = req.get_header_value("Authorization");
        const std::string prefix = "Bearer ";
        if (header.compare(0, prefix.size(), prefix) != 0 || header.size() == prefix.size())
            throw HttpError(401, "a bearer token is required");
        const auto claims = verifyJwt(header.substr(prefix.size()), secret);
        if (!claims || !claims->contains("sid") || !claims->contains("exp"))
            throw HttpError(401, "the bearer token is not valid");
        if (claims->value("exp", 0LL) <= epochSeconds(now()))
            throw HttpError(401, "the bearer token has expired");
        const auto it = sessions.find(claims->value("sid", ""));
        if (it == sessions.end() || it->second.generation != claims->value("gen", -1))
            throw HttpError(401, "the bearer token has been revoked");
        Caller caller;
        caller.session = &it->second;
        caller.account = account(it->second.accountId);
        if (caller.account) {
            caller.profileId = claims->value("profileId", "");
            caller.subscribed = caller.account->subscribed(demoOffer().uri);
        }
        return caller;
    }

    static Account &signedIn(const Caller &caller)
    {
        if (!caller.account)
            throw HttpError(403, "sign in to use this");
        return *caller.account;
    }

    // The profile's state, or null for an anonymous caller or a profile that has gone.
    ProfileState *stateOf(const Caller &caller)
    {
        if (!caller.account || !caller.account->profile(caller.profileId))
            return nullptr;
        return &caller.account->state[caller.profileId];
    }

    ProfileState &requireState(const Caller &caller)
    {
        signedIn(caller);
        ProfileState *state = stateOf(caller);
        if (!state)
            throw HttpError(403, "choose a profile first");
        return *state;
    }

    std::map<std::string, int> bookmarkPositions(const Caller &caller)
    {
        std::map<std::string, int> positions;
        if (ProfileState *state = stateOf(caller))
            for (const auto &[id, b] : state->bookmarks)
                positions[id] = b.position;
        return positions;
    }

    const Asset &assetParam(const std::string &id) const
    {
        if (!isUuid(id))
            throw HttpError(400, "the asset id must be a UUID");
        const Asset *a = catalogue().asset(id);
        if (!a)
            throw HttpError(404, "no such asset");
        return *a;
    }

    std::string issuePhoneCode(const std::string &phone, const std::string &channel)
    {
        PhoneCode code;
        code.code = options.fixedPhoneCode.empty() ? randomDigits(4) : options.fixedPhoneCode;
        code.expires = now() + std::chrono::minutes(5);
        phoneCodes[phone] = code;
        if (channel == "call")
            say("calling " + phone + " from +7 495 000-" + code.code + ": the login code is the last four digits, "
                + code.code);
        else
            say("sending " + channel + " to " + phone + ": the login code is " + code.code);
        return code.code;
    }

    bool approve(const std::string &code, const std::string &phone)
    {
        auto it = deviceCodes.find(code);
        Account *a = accountByPhone(phone);
        if (it == deviceCodes.end() || it->second.expires <= now() || !a)
            return false;
        it->second.approvedAccountId = a->id;
        say("device code " + code + " approved for " + phone);
        return true;
    }

    void setSubscribed(Account &a, bool subscribed, bool promo = false)
    {
        a.subscriptions.erase(std::remove_if(a.subscriptions.begin(), a.subscriptions.end(),
                                             [](const UserSubscription &s) { return s.subscriptionUri == "plus"; }),
                              a.subscriptions.end());
        if (subscribed) {
            UserSubscription s;
            s.subscriptionUri = demoOffer().uri;
            s.connectedDate = s.cycleStart = now();
            s.cycleEnd = now() + std::chrono::hours(24 * (promo ? 14 : 30));
            s.promo = promo;
            a.subscriptions.push_back(s);
        }
        say(std::string(promo ? "promotional subscription" : "subscription") + (subscribed ? " activated" : " ended")
            + " for " + a.phone);
    }

    // ---- routing ----

    void route(const std::string &method, const std::string &pattern, Handler handler)
    {
        routes.push_back({method, pathSegments(pattern), std::move(handler)});
    }

    void dispatch(const httplib::Request &req, httplib::Response &res)
    {
        const auto segments = pathSegments(percentDecode(req.target.substr(0, req.target.find('?'))));
        std::set<std::string> allowed;
        for (const auto &r : routes) {
            if (r.pattern.size() != segments.size())
                continue;
            Params params;
            bool match = true;
            for (size_t i = 0; i < segments.size() && match; ++i) {
                if (r.pattern[i] == "{}")
                    params.push_back(segments[i]);
                else
                    match = r.pattern[i] == segments[i];
            }
            if (!match)
                continue;
            if (r.method != req.method && !(r.method == "GET" && req.method == "HEAD")) {
                allowed.insert(r.method);
                continue;
            }
            Context ctx{req, res, std::move(params), Query(req.target)};
            r.handler(ctx);
            return;
        }
        if (!allowed.empty()) {
            std::string allow;
            for (const auto &m : allowed)
                allow += (allow.empty() ? "" : ", ") + m;
            res.set_header("Allow", allow);
            throw HttpError(405, "this resource does not take " + req.method);
        }
        throw HttpError(404, "no such resource");
    }

    void buildRoutes();
    void authRoutes();
    void accountRoutes();
    void catalogueRoutes();
    void personalRoutes();
    void liveRoutes();
    void webRoutes();

    Json itemset(const Itemset &set, int includeContent, const Caller &caller, bool &empty);
    std::vector<std::string> dynamicIds(const std::string &source, const Caller &caller);
    Json bannerDto(const Banner &banner) const;
    Json searchHit(const std::string &kind, const std::string &id) const;
    std::string webAccount(const httplib::Request &req);
};


} // namespace devserver
