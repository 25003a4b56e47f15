/*
 * Keeps accounts and sessions, issues and checks the tokens that tie requests to them, and handles
 * phone and device codes. newSession creates a session, tokenAnswer then gives it an access and a
 * refresh token, and authenticate turns the access token of a later request back into a Caller.
 * The state helpers take that Caller and settle whether it has an account and an existing profile.
 * Access tokens are signed claims, but each request still looks its session up, so a session can
 * be revoked before its token expires.
 */
#include "demo/DemoBackendImpl.h"

#include "demo/Answers.h"

#include <httplib.h>

#include <algorithm>

// The back end's accounts, sessions and tokens, and the codes of the sign-in calls.
namespace devserver {

using Seconds = std::chrono::seconds;

// The phone counts as confirmed and the account as 200 days old. The result refers to the stored
// copy, not the local; a key used before would overwrite that account.
Account &DemoBackend::Impl::addAccount(const std::string &key, const std::string &phone)
{
    Account a;
    a.id = uuidFromKey("account/" + key);
    a.phone = phone;
    a.phoneConfirmed = true;
    a.createdDate = now() - std::chrono::hours(24 * 200);
    return accounts[a.id] = a;
}

// Compares the text exactly, so `phone` must have the spelling stored in the account. Null when
// there is no match.
Account *DemoBackend::Impl::accountByPhone(const std::string &phone)
{
    for (auto &[id, a] : accounts)
        if (a.phone == phone)
            return &a;
    return nullptr;
}

Account *DemoBackend::Impl::account(const std::string &id)
{
    const auto it = accounts.find(id);
    return it == accounts.end() ? nullptr : &it->second;
}

// A device is recognised by its uniqueId: signing in again from it refreshes the entry and keeps
// its id and creation date.
void DemoBackend::Impl::registerDevice(Account &account, const Json &info)
{
    const std::string uniqueId = info.value("uniqueId", "");
    Device *device = nullptr;
    for (auto &d : account.devices)
        if (d.uniqueId == uniqueId)
            device = &d;
    if (!device) {
        // The pointer is taken after the element is added, because growing the list may move its
        // elements.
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
    // Members missing from `info` become "", so a sign-in without an app version clears the one
    // stored earlier.
    device->appVersion = info.value("appVersion", "");
}

// Each call replaces the session's refresh token, so the previous one stops working. The
// generation is only copied into the claims, so access tokens already issued stay valid until they
// expire.
Json DemoBackend::Impl::tokenAnswer(Session &session)
{
    const TimePoint issued = now();
    const TimePoint expires = issued + Seconds(options.accessTokenSeconds);
    Account *a = account(session.accountId);
    Json claims;
    claims["iss"] = "devserver";
    // A session whose account cannot be found gets an anonymous token: a fixed subject, country 1,
    // and no account or profile claims.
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
    // The old token has to be removed before the member is overwritten, since the member holds its
    // key in the map.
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

Session &DemoBackend::Impl::newSession(const std::string &accountId, const Json &device)
{
    Session s;
    s.id = randomUuid();
    s.accountId = accountId;
    s.deviceUniqueId = device.value("uniqueId", "");
    // An id without an account gives an anonymous session, with no profile and no registered
    // device.
    if (Account *a = account(accountId)) {
        if (!a->profiles.empty())
            s.profileId = a->profiles.front().id;
        registerDevice(*a, device);
    }
    // Returns the stored session, so the refresh token that tokenAnswer writes into it is kept.
    return sessions[s.id] = s;
}

Caller DemoBackend::Impl::authenticate(const httplib::Request &req)
{
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    // A header shorter than the prefix fails the comparison, and the length test refuses one with
    // nothing after it.
    if (header.compare(0, prefix.size(), prefix) != 0 || header.size() == prefix.size())
        throw HttpError(401, "a bearer token is required");
    const auto claims = verifyJwt(header.substr(prefix.size()), secret);
    if (!claims || !claims->contains("sid") || !claims->contains("exp"))
        throw HttpError(401, "the bearer token is not valid");
    // The token is already expired in the very second named by "exp".
    if (claims->value("exp", 0LL) <= epochSeconds(now()))
        throw HttpError(401, "the bearer token has expired");
    const auto it = sessions.find(claims->value("sid", ""));
    // Raising a session's generation invalidates all its earlier access tokens at once, as does
    // removing the session.
    if (it == sessions.end() || it->second.generation != claims->value("gen", -1))
        throw HttpError(401, "the bearer token has been revoked");
    Caller caller;
    caller.session = &it->second;
    caller.account = account(it->second.accountId);
    if (caller.account) {
        // The profile comes from the token, not the session, so it may have been deleted since;
        // stateOf checks for that.
        caller.profileId = claims->value("profileId", "");
        caller.subscribed = caller.account->subscribed(demoOffer().uri);
    }
    return caller;
}

Account &DemoBackend::Impl::signedIn(const Caller &caller)
{
    if (!caller.account)
        throw HttpError(403, "sign in to use this");
    return *caller.account;
}

// The profile's state, or null for an anonymous caller or a profile that has gone.
ProfileState *DemoBackend::Impl::stateOf(const Caller &caller)
{
    if (!caller.account || !caller.account->profile(caller.profileId))
        return nullptr;
    // The first access creates an empty state, so a new profile needs no setting up.
    return &caller.account->state[caller.profileId];
}

ProfileState &DemoBackend::Impl::requireState(const Caller &caller)
{
    // Called first for its error: an anonymous caller is told to sign in, not to choose a profile.
    signedIn(caller);
    ProfileState *state = stateOf(caller);
    if (!state)
        throw HttpError(403, "choose a profile first");
    return *state;
}

std::map<std::string, int> DemoBackend::Impl::bookmarkPositions(const Caller &caller)
{
    // Returns a copy, empty for a caller without a profile, so later bookmark changes do not show
    // in it.
    std::map<std::string, int> positions;
    if (ProfileState *state = stateOf(caller))
        for (const auto &[id, b] : state->bookmarks)
            positions[id] = b.position;
    return positions;
}

// Separates a malformed id, 400, from a well-formed one that is not in the catalogue, 404.
const Asset &DemoBackend::Impl::assetParam(const std::string &id) const
{
    if (!isUuid(id))
        throw HttpError(400, "the asset id must be a UUID");
    const Asset *a = catalogue().asset(id);
    if (!a)
        throw HttpError(404, "no such asset");
    return *a;
}

std::string DemoBackend::Impl::issuePhoneCode(const std::string &phone, const std::string &channel)
{
    PhoneCode code;
    code.code = options.fixedPhoneCode.empty() ? randomDigits(4) : options.fixedPhoneCode;
    code.expires = now() + std::chrono::minutes(5);
    // A new code replaces the phone's earlier one, which then no longer works, and is given a full
    // five minutes.
    phoneCodes[phone] = code;
    // For a call the code is the end of the calling number: with 1234 the message names +7 495
    // 000-1234.
    if (channel == "call")
        say("calling " + phone + " from +7 495 000-" + code.code + ": the login code is the last four digits, "
            + code.code);
    else
        say("sending " + channel + " to " + phone + ": the login code is " + code.code);
    return code.code;
}

bool DemoBackend::Impl::approve(const std::string &code, const std::string &phone)
{
    auto it = deviceCodes.find(code);
    Account *a = accountByPhone(phone);
    // The end test comes first because the iterator may only be read after it. An unknown or
    // expired code and an unknown phone all give the same false.
    if (it == deviceCodes.end() || it->second.expires <= now() || !a)
        return false;
    it->second.approvedAccountId = a->id;
    say("device code " + code + " approved for " + phone);
    return true;
}

// Entries with the URI "plus" are removed both when switching on and when switching off. Switching
// on then adds an entry whose cycle starts now and lasts 14 days for a promotion, otherwise 30.
void DemoBackend::Impl::setSubscribed(Account &a, bool subscribed, bool promo)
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

} // namespace devserver
