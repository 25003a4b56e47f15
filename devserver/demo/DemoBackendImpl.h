#pragma once
// The demo back end's inside, shared by the files that add its routes: its state (BackendState.h), its
// router (Router.h), the accounts and tokens (Sessions.cpp, Seed.cpp) and one registration function per
// group of routes (*Routes.cpp).
#include "demo/BackendState.h"
#include "demo/DemoBackend.h"
#include "demo/Jwt.h"
#include "demo/Request.h"
#include "demo/Router.h"
#include "core/Http.h"

#include <cstdio>
#include <mutex>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace devserver {

struct DemoBackend::Impl : BackendState {
    using Context = Router::Context;
    using Handler = Router::Handler;

    DemoBackend &q;
    DemoOptions options;
    std::string secret;
    mutable std::mutex mutex;
    Router router;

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

    // Accounts and tokens (Sessions.cpp); the demo accounts (Seed.cpp).
    void seed();
    Account &addAccount(const std::string &key, const std::string &phone);
    Account *accountByPhone(const std::string &phone);
    Account *account(const std::string &id);
    void registerDevice(Account &account, const Json &info);
    // A new token pair for the session; the old refresh token stops working.
    Json tokenAnswer(Session &session);
    Session &newSession(const std::string &accountId, const Json &device);
    // The caller of a request from its bearer token; HttpError 401 for a missing, bad, expired or revoked one.
    Caller authenticate(const httplib::Request &req);
    static Account &signedIn(const Caller &caller);
    // The profile's state, or null for an anonymous caller or a profile that has gone.
    ProfileState *stateOf(const Caller &caller);
    ProfileState &requireState(const Caller &caller);
    std::map<std::string, int> bookmarkPositions(const Caller &caller);
    const Asset &assetParam(const std::string &id) const;
    std::string issuePhoneCode(const std::string &phone, const std::string &channel);
    bool approve(const std::string &code, const std::string &phone);
    void setSubscribed(Account &a, bool subscribed, bool promo = false);

    // Routing.
    void route(const std::string &method, const std::string &pattern, Handler handler)
    {
        router.add(method, pattern, std::move(handler));
    }
    void dispatch(const httplib::Request &req, httplib::Response &res) { router.dispatch(req, res); }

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

    // The web site (WebRoutes.cpp, pages in WebPages.cpp).
    // The account of the site's session cookie: empty when none; webSignedIn throws 403 instead.
    std::string webAccount(const httplib::Request &req);
    Account &webSignedIn(const httplib::Request &req);
    void webHome(Context &c);
    void webCodeForm(Context &c);
    void webCodeApprove(Context &c);
    void webOnetimeLogin(Context &c);
    void webSubscription(Context &c);
    void webSubscriptionChange(Context &c);
    void webProfileAdd(Context &c);
    void webProfileDelete(Context &c);
};

} // namespace devserver
