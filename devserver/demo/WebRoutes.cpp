/*
 * Serves the demo web site on the back end's own state: a one-time link from the TV opens a
 * browser session, which then allows profile and subscription changes. The session is a random
 * cookie value that webSessions maps to an account id, and webAccount turns a request's cookie
 * back into that id. Handlers that show pages answer a visitor without a session with a page of
 * their own, while those that change the account go through webSignedIn, which throws. Successful
 * changes and sign-ins answer with a 303 redirect, so the browser fetches the next page with GET
 * and a reload does not repeat the form.
 */
#include "demo/DemoBackendImpl.h"

#include "demo/Answers.h"
#include "demo/WebPages.h"

#include <httplib.h>

#include <algorithm>

// The demo web site: sign-in links from the TV, the TV's device code, profiles and the subscription.
namespace devserver {

void DemoBackend::Impl::webRoutes()
{
    // The handlers capture this, so the routes must not be called after the Impl is gone.
    route("GET", "/web", [this](Context &c) { webHome(c); });
    route("GET", "/web/code", [this](Context &c) { webCodeForm(c); });
    route("POST", "/web/code", [this](Context &c) { webCodeApprove(c); });
    route("GET", "/web/login/onetime", [this](Context &c) { webOnetimeLogin(c); });
    route("GET", "/web/subscription", [this](Context &c) { webSubscription(c); });
    route("POST", "/web/subscription", [this](Context &c) { webSubscriptionChange(c); });
    route("POST", "/web/profiles", [this](Context &c) { webProfileAdd(c); });
    route("POST", "/web/profiles/delete", [this](Context &c) { webProfileDelete(c); });
}

std::string DemoBackend::Impl::webAccount(const httplib::Request &req)
{
    // Tries the cookies in order and takes the first qsession that names a known session whose
    // account still exists. From "a=1; qsession=abc" the second part is trimmed and cut after its
    // 9-character prefix to "abc". Without a match the id is empty.
    for (const auto &part : split(req.get_header_value("Cookie"), ';')) {
        const std::string cookie = trim(part);
        if (cookie.rfind("qsession=", 0) == 0) {
            const auto it = webSessions.find(cookie.substr(9));
            if (it != webSessions.end() && account(it->second))
                return it->second;
        }
    }
    return {};
}

Account &DemoBackend::Impl::webSignedIn(const httplib::Request &req)
{
    Account *a = account(webAccount(req));
    if (!a)
        throw HttpError(403, "sign in on the web site first");
    return *a;
}

void DemoBackend::Impl::webHome(Context &c)
{
    Account *a = account(webAccount(c.req));
    if (!a) {
        sendPage(c.res, pages::kSite, pages::welcome());
        return;
    }
    sendPage(c.res, pages::kProfiles, pages::profiles(*a));
}

void DemoBackend::Impl::webCodeForm(Context &c)
{
    const std::string code = c.query.get("code").value_or("");
    if (code.empty()) {
        sendPage(c.res, pages::kTvSignIn, pages::codeEntryForm());
        return;
    }
    sendPage(c.res, pages::kTvSignIn, pages::codeConfirmForm(code, kDemoPhone));
}

void DemoBackend::Impl::webCodeApprove(Context &c)
{
    const auto fields = formFields(c.req);
    const auto code = fields.find("code");
    const auto phone = fields.find("phone");
    std::string normalised;
    // A phone that cannot be normalised leaves the string empty and so leads to the same 400 page
    // as an unknown code.
    try {
        normalised = normalisePhone(phone == fields.end() ? kDemoPhone : phone->second);
    } catch (const HttpError &) {
    }
    // The order matters: the missing-field test guards the use of code->second, and approve runs
    // only with a usable phone.
    if (code == fields.end() || normalised.empty() || !approve(trim(code->second), normalised)) {
        sendPage(c.res, pages::kTvSignIn, pages::paragraph("Код не найден или устарел, либо нет такого аккаунта."), 400);
        return;
    }
    sendPage(c.res, pages::kTvSignIn, pages::paragraph("Готово. Вернитесь к телевизору."));
}

void DemoBackend::Impl::webOnetimeLogin(Context &c)
{
    const auto token = onetimeTokens.find(c.query.get("t").value_or(""));
    const std::string uid = lowerCase(c.query.get("uid").value_or(""));
    // A path to open below /web after signing in. A value with other characters, such as a dot,
    // colon or question mark, or with a leading "//", is replaced by "/" rather than refused.
    std::string go = c.query.get("go").value_or("/");
    // Only a path of this site: no other host, no scheme.
    const bool safe = !go.empty() && go.front() == '/' && go.rfind("//", 0) != 0
                      && std::all_of(go.begin(), go.end(), [](char ch) {
                             return std::isalnum(static_cast<unsigned char>(ch)) || ch == '/' || ch == '-'
                                    || ch == '_';
                         });
    // The lookup result is tested before it is used. A token counts as expired from the very
    // moment in expires, and it must belong to the account named in the link.
    if (token == onetimeTokens.end() || token->second.expires <= now() || token->second.accountId != uid) {
        sendPage(c.res, pages::kSignIn, pages::paragraph("Ссылка для входа недействительна или устарела."), 403);
        return;
    }
    // Copied because erasing the token destroys the entry it is read from. The erasure is what
    // makes the link work once.
    const std::string accountId = token->second.accountId;
    onetimeTokens.erase(token);
    const std::string cookie = randomToken(24);
    webSessions[cookie] = accountId;
    c.res.status = 303;
    // The browser returns the cookie only over HTTPS, below /web and on requests from the same
    // site, and hides it from scripts.
    c.res.set_header("Set-Cookie", "qsession=" + cookie + "; Path=/web; Secure; HttpOnly; SameSite=Strict");
    // With go as "/subscription/" the browser lands on "/web/subscription/".
    c.res.set_header("Location", "/web" + std::string(safe ? go : "/"));
}

void DemoBackend::Impl::webSubscription(Context &c)
{
    Account *a = account(webAccount(c.req));
    if (!a) {
        sendPage(c.res, pages::kSubscription, pages::paragraph("Войдите по ссылке из приложения на телевизоре."), 403);
        return;
    }
    sendPage(c.res, pages::kSubscription, pages::subscription(demoOffer().title, a->subscribed(demoOffer().uri)));
}

void DemoBackend::Impl::webSubscriptionChange(Context &c)
{
    Account &a = webSignedIn(c.req);
    const auto fields = formFields(c.req);
    const auto action = fields.find("action");
    // An unknown action is refused before the account is touched, instead of being taken as a
    // cancellation.
    if (action == fields.end() || (action->second != "subscribe" && action->second != "cancel"))
        throw HttpError(400, "\"action\" must be subscribe or cancel");
    setSubscribed(a, action->second == "subscribe");
    c.res.status = 303;
    c.res.set_header("Location", "/web/subscription/");
}

void DemoBackend::Impl::webProfileAdd(Context &c)
{
    Account &a = webSignedIn(c.req);
    auto fields = formFields(c.req);
    // Indexing adds an empty entry for a missing field, so an absent name meets the same check as
    // a blank one. The limit counts bytes: in UTF-8, 64 bytes hold 32 Cyrillic letters.
    const std::string name = trim(fields["name"]);
    if (name.empty() || name.size() > 64)
        throw HttpError(400, "a profile needs a name of up to 64 bytes");
    if (a.profiles.size() >= 5)
        throw HttpError(400, "an account has at most five profiles");
    // The values follow the order of Profile's members, so a change there must be matched here.
    // Only "1" makes a child profile, which also gets the "PG" limit.
    a.profiles.push_back({randomUuid(), name, "avatar3", fields["child"] == "1", fields["child"] == "1" ? "PG" : "", ""});
    c.res.status = 303;
    c.res.set_header("Location", "/web");
}

void DemoBackend::Impl::webProfileDelete(Context &c)
{
    Account &a = webSignedIn(c.req);
    auto fields = formFields(c.req);
    // The submitted id is lowered to match the lower-case form that the UUID makers produce.
    const auto it = std::find_if(a.profiles.begin(), a.profiles.end(),
                                 [&](const Profile &p) { return p.id == lowerCase(fields["id"]); });
    if (it == a.profiles.end())
        throw HttpError(404, "no such profile");
    // Keeps at least one profile in an account.
    if (a.profiles.size() == 1)
        throw HttpError(400, "the last profile cannot be deleted");
    // The state kept under the profile's id goes first, since erasing the profile invalidates the
    // iterator the id is read through.
    a.state.erase(it->id);
    a.profiles.erase(it);
    c.res.status = 303;
    c.res.set_header("Location", "/web");
}

} // namespace devserver
