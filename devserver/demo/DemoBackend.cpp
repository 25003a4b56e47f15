/*
 * Builds the demo back end and gives the server and the tests their way into it. Construction
 * loads the catalogue and live TV, then creates the Impl that holds the mutable state, seeds it
 * and registers the routes. Requests enter through handle, which dispatches them and turns
 * exceptions into error answers. The state accessors take the mutex and then work on Impl
 * directly, so a route handler, which already runs under that mutex, must not call them.
 */
#include "demo/DemoBackendImpl.h"

#include <httplib.h>

#ifndef DEVSERVER_FIXTURES_DIR
#define DEVSERVER_FIXTURES_DIR "fixtures"
#endif

namespace devserver {

DemoBackend::DemoBackend(DemoOptions options)
{
    if (options.fixturesDir.empty())
        options.fixturesDir = DEVSERVER_FIXTURES_DIR;
    m_catalogue = std::make_unique<Catalogue>(options.fixturesDir, options.baseUrl);
    m_live = std::make_unique<LiveTv>(options.fixturesDir, options.mediaDir, *m_catalogue);
    // Has to come after the two tables above, because it moves the options away and they still
    // read the directories and base URL. Seeding and routing wait until all three objects exist,
    // since Impl reaches the catalogue and live TV through its owner.
    d = std::make_unique<Impl>(*this, std::move(options));
    d->seed();
    d->buildRoutes();
}

// Defaulted here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
DemoBackend::~DemoBackend() = default;

void DemoBackend::handle(const httplib::Request &req, httplib::Response &res)
{
    try {
        // One lock covers the whole dispatch, so requests run one at a time. It lies inside the
        // try block, so it is released before a catch clause writes the error.
        std::lock_guard lock(d->mutex);
        d->dispatch(req, res);
    } catch (const HttpError &e) {
        if (e.status == 401)
            res.set_header("WWW-Authenticate", "Bearer");
        sendError(res, e.status, e.what());
    } catch (const nlohmann::json::exception &e) {
        // A handler may read body fields without checking their types: the JSON library's
        // exception ends up here as a 400.
        sendError(res, 400, std::string("the body does not have the expected form: ") + e.what());
    }
}

void DemoBackend::setBaseUrl(const std::string &baseUrl)
{
    std::lock_guard lock(d->mutex);
    m_catalogue->setBaseUrl(baseUrl);
}

void DemoBackend::setClock(Clock clock)
{
    std::lock_guard lock(d->mutex);
    d->options.clock = std::move(clock);
}

void DemoBackend::setAccessTokenSeconds(int seconds)
{
    std::lock_guard lock(d->mutex);
    d->options.accessTokenSeconds = seconds;
}

TimePoint DemoBackend::now() const { return d->now(); }

std::optional<std::string> DemoBackend::phoneCode(const std::string &phone) const
{
    std::lock_guard lock(d->mutex);
    const auto it = d->phoneCodes.find(phone);
    if (it == d->phoneCodes.end())
        return std::nullopt;
    return it->second.code;
}

std::vector<std::string> DemoBackend::pendingDeviceCodes() const
{
    std::lock_guard lock(d->mutex);
    std::vector<std::string> codes;
    // The map can still hold expired or approved entries, so both conditions are checked.
    for (const auto &[code, c] : d->deviceCodes)
        if (c.approvedAccountId.empty() && c.expires > d->now())
            codes.push_back(code);
    return codes;
}

bool DemoBackend::approveDeviceCode(const std::string &code, const std::string &phone)
{
    std::lock_guard lock(d->mutex);
    return d->approve(code, phone);
}

void DemoBackend::setSubscribed(const std::string &phone, bool subscribed)
{
    std::lock_guard lock(d->mutex);
    if (Account *a = d->accountByPhone(phone))
        d->setSubscribed(*a, subscribed);
}

TokenPair DemoBackend::signIn(const std::string &phone, const std::string &profileId)
{
    std::lock_guard lock(d->mutex);
    Account *a = d->accountByPhone(phone);
    if (!a)
        throw std::invalid_argument("no account with that phone");
    Json device = {{"uniqueId", "test-device"}, {"deviceType", "AppleTV"}, {"name", "Test"}, {"model", "Test"},
                   {"manufacturer", "Apple"},   {"osName", "tvOS"},        {"osVersion", "17.2"}};
    Session &s = d->newSession(a->id, device);
    // Set before the tokens are made, so the pair is issued for a session that already has its
    // profile. The id is not checked against the account's profiles.
    if (!profileId.empty())
        s.profileId = lowerCase(profileId);
    const Json answer = d->tokenAnswer(s);
    return {answer["accessToken"], answer["refreshToken"]};
}

TokenPair DemoBackend::anonymousTokens()
{
    std::lock_guard lock(d->mutex);
    // An empty account id marks the session as belonging to nobody.
    Session &s = d->newSession("", Json::object());
    const Json answer = d->tokenAnswer(s);
    return {answer["accessToken"], answer["refreshToken"]};
}

Json DemoBackend::complaints() const
{
    std::lock_guard lock(d->mutex);
    return d->complaints;
}

std::string DemoBackend::accountIdOf(const std::string &phone) const
{
    std::lock_guard lock(d->mutex);
    // Phones are compared character by character without normalising, so the caller must pass the
    // stored form, such as kDemoPhone.
    for (const auto &[id, a] : d->accounts)
        if (a.phone == phone)
            return id;
    return {};
}

std::string DemoBackend::profileIdOf(const std::string &phone, const std::string &name) const
{
    std::lock_guard lock(d->mutex);
    for (const auto &[id, a] : d->accounts)
        if (a.phone == phone)
            for (const auto &p : a.profiles)
                if (p.name == name)
                    return p.id;
    return {};
}

} // namespace devserver
