/*
 * Registers the account and subscription endpoints of the demo back end, each as a lambda bound to
 * a method and a path pattern. A handler resolves the caller with authenticate(), and those that
 * need an account pass the result through signedIn() to get a reference they read or change in
 * place. Refusals are thrown as HttpError, and changes come after the checks, so a refused request
 * leaves the account as it was. The two /v1/subscriptions routes skip signedIn(), because they
 * also answer callers without an account.
 */
#include "demo/DemoBackendImpl.h"

#include "demo/Answers.h"

#include <httplib.h>

#include <algorithm>

namespace devserver {

void DemoBackend::Impl::accountRoutes()
{
    route("GET", "/v1/account", [this](Context &c) { sendJson(c.res, accountDto(signedIn(authenticate(c.req)))); });

    route("GET", "/v1/account/profiles", [this](Context &c) {
        Json list = Json::array();
        for (const auto &p : signedIn(authenticate(c.req)).profiles)
            list.push_back(profileDto(p));
        sendJson(c.res, list);
    });

    // Creates or replaces: the id comes from the client and decides which. A replacement is not
    // merged with the stored profile, so leaving out "isChild" sets it to false.
    route("POST", "/v1/account/profiles", [this](Context &c) {
        Account &a = signedIn(authenticate(c.req));
        const Json body = jsonBody(c.req);
        Profile p;
        p.id = uuidMember(body, "id");
        p.name = trim(stringMember(body, "name", true, false));
        // Tested after trim(), so a name of blanks alone is refused too.
        if (p.name.empty())
            throw HttpError(400, "\"name\" must not be empty");
        p.iconAvatar = stringMember(body, "iconAvatar", false);
        p.isChild = boolMember(body, "isChild").value_or(false);
        p.parentLockMpaaRating = enumMember(body, "parentLockMpaaRating", kMpaaRatings, false);
        p.pinCode = stringMember(body, "pinCode", false);
        // An empty PIN passes and means the profile has none. "123" fails on its length, "12a4" on
        // the digit test.
        if (!p.pinCode.empty()
            && (p.pinCode.size() != 4 || !std::all_of(p.pinCode.begin(), p.pinCode.end(), ::isdigit)))
            throw HttpError(400, "\"pinCode\" must be four digits");
        // The limit of five applies to new ids only, so an account that is full can still edit its
        // profiles.
        if (Profile *existing = a.profile(p.id)) {
            *existing = p;
        } else {
            if (a.profiles.size() >= 5)
                throw HttpError(400, "an account has at most five profiles");
            a.profiles.push_back(p);
        }
        sendJson(c.res, profileDto(p));
    });

    route("DELETE", "/v1/account/profiles/{}", [this](Context &c) {
        Account &a = signedIn(authenticate(c.req));
        if (!isUuid(c.params[0]))
            throw HttpError(400, "the profile id must be a UUID");
        // The id from the path is lowered first, so one sent in capitals still finds a profile
        // stored in lower case.
        const auto it = std::find_if(a.profiles.begin(), a.profiles.end(),
                                     [&](const Profile &p) { return p.id == lowerCase(c.params[0]); });
        if (it == a.profiles.end())
            throw HttpError(404, "no such profile");
        // Keeps at least one profile on the account. An unknown id has already got 404 by now,
        // even when one profile is left.
        if (a.profiles.size() == 1)
            throw HttpError(400, "the last profile cannot be deleted");
        // Must come before the profile is erased, since that invalidates the iterator the id is
        // read through.
        a.state.erase(it->id);
        a.profiles.erase(it);
        sendNoContent(c.res);
    });

    route("POST", "/v1/account/profiles/{}/send-pin/phone", [this](Context &c) {
        Account &a = signedIn(authenticate(c.req));
        if (!isUuid(c.params[0]))
            throw HttpError(400, "the profile id must be a UUID");
        Profile *p = a.profile(c.params[0]);
        if (!p)
            throw HttpError(404, "no such profile");
        if (p->pinCode.empty())
            throw HttpError(400, "this profile has no PIN code");
        if (a.phone.empty())
            throw HttpError(400, "the account has no phone number");
        // The PIN goes only into the text given to say(); the answer to the client does not carry
        // it.
        say("calling " + a.phone + ": the PIN code of profile \"" + p->name + "\" is " + p->pinCode);
        sendNoContent(c.res);
    });

    route("GET", "/v1/account/devices", [this](Context &c) {
        Json list = Json::array();
        for (const auto &device : signedIn(authenticate(c.req)).devices)
            list.push_back(deviceDto(device));
        sendJson(c.res, list);
    });

    route("GET", "/v1/account/subscriptions", [this](Context &c) {
        const Account &a = signedIn(authenticate(c.req));
        sendJson(c.res, Json::array({subscriptionDto(demoOffer(), &a)}));
    });

    route("POST", "/v1/account/devices/change-profile", [this](Context &c) {
        const Caller caller = authenticate(c.req);
        Account &a = signedIn(caller);
        const std::string id = uuidMember(jsonBody(c.req), "id");
        if (!a.profile(id))
            throw HttpError(404, "no such profile");
        // The choice is kept on the session, not on the account, and only after the account proved
        // to have that profile.
        caller.session->profileId = id;
        sendNoContent(c.res);
    });

    route("POST", "/v1/account/external-logins/apple/connect", [this](Context &c) {
        Account &a = signedIn(authenticate(c.req));
        const std::string idToken = stringMember(jsonBody(c.req), "idToken", true, false);
        // Dropping the old entry first makes a second connect replace the link instead of adding
        // another. The token is read before this, so a body refused there leaves the old link in
        // place.
        a.externalLogins.erase(std::remove_if(a.externalLogins.begin(), a.externalLogins.end(),
                                              [](const ExternalLogin &l) { return l.provider == "apple"; }),
                               a.externalLogins.end());
        a.externalLogins.push_back({"apple", idToken, a.username.empty() ? "user@privaterelay.example"
                                                                         : a.username + "@privaterelay.example"});
        sendNoContent(c.res);
    });

    route("POST", "/v1/account/external-logins/apple/disconnect", [this](Context &c) {
        Account &a = signedIn(authenticate(c.req));
        // With nothing linked this removes nothing, and the answer is the same.
        a.externalLogins.erase(std::remove_if(a.externalLogins.begin(), a.externalLogins.end(),
                                              [](const ExternalLogin &l) { return l.provider == "apple"; }),
                               a.externalLogins.end());
        sendNoContent(c.res);
    });

    route("GET", "/v1/subscriptions", [this](Context &c) {
        const Caller caller = authenticate(c.req);
        // The account pointer may be null here.
        sendJson(c.res, Json::array({subscriptionDto(demoOffer(), caller.account)}));
    });

    route("GET", "/v1/subscriptions/status/{}", [this](Context &c) {
        const Caller caller = authenticate(c.req);
        if (c.params[0] != demoOffer().uri)
            throw HttpError(404, "no such subscription");
        // Stays an empty object, still sent as a normal answer, when the caller has no account or
        // no subscription to this offer.
        Json status = Json::object();
        if (caller.account)
            for (const auto &s : caller.account->subscriptions)
                if (s.subscriptionUri == c.params[0]) {
                    status["status"] = s.status;
                    status["connectedDate"] = isoDate(s.connectedDate);
                    status["lastTransactionDate"] = isoDate(s.cycleStart);
                    if (s.status == "active")
                        status["nextTransactionDate"] = isoDate(s.cycleEnd);
                }
        sendJson(c.res, status);
    });
}

} // namespace devserver
