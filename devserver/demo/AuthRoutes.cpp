/*
 * Registers the back end's routes and implements the sign-in ones. Each way in (anonymous, phone
 * code, platform identity, device code) ends by opening a session with newSession and answering
 * with tokenAnswer; a refresh answers from the session it finds. Codes and tokens in flight live
 * in maps shared between handlers, so one request leaves an entry that a later one looks up and
 * uses up. Failures are thrown as HttpError.
 */
#include "demo/DemoBackendImpl.h"

#include "demo/Answers.h"

#include <httplib.h>

namespace devserver {

void DemoBackend::Impl::buildRoutes()
{
    authRoutes();
    accountRoutes();
    catalogueRoutes();
    personalRoutes();
    liveRoutes();
    webRoutes();
}

void DemoBackend::Impl::authRoutes()
{
    route("POST", "/v1/auth/anonymous", [this](Context &c) {
        const Json device = deviceInfo(jsonBody(c.req));
        // The empty account id is what marks a session as anonymous.
        Session &session = newSession("", device);
        sendJson(c.res, tokenAnswer(session));
    });

    route("POST", "/v1/auth/refresh-token", [this](Context &c) {
        const Json body = jsonBody(c.req);
        const std::string accessToken = stringMember(body, "accessToken", true);
        const std::string refreshToken = stringMember(body, "refreshToken", true);
        const Json device = deviceInfo(body.contains("device") ? body.at("device") : Json());
        const auto it = refreshTokens.find(refreshToken);
        // An unknown token stops here, before the session lookup. That lookup uses at(), which
        // throws if the id is missing, so a session must not be removed while a refresh token
        // still points to it.
        if (refreshToken.empty() || it == refreshTokens.end())
            throw HttpError(401, "the refresh token is not valid");
        Session &session = sessions.at(it->second);
        if (session.refreshExpires <= now())
            throw HttpError(401, "the refresh token has expired");
        // The access token may have expired, but it must be this session's own.
        const auto claims = verifyJwt(accessToken, secret);
        // A token that fails verification and one without a "sid" claim are both refused, since
        // the default "" does not equal a real session id.
        if (!claims || claims->value("sid", "") != session.id)
            throw HttpError(401, "the access token does not belong to this refresh token");
        if (Account *a = account(session.accountId))
            registerDevice(*a, device);
        sendJson(c.res, tokenAnswer(session));
    });

    for (const auto &[path, channel] : std::vector<std::pair<std::string, std::string>>{
             {"/v1/auth/send-phone-code", "call"}, {"/v1/auth/send-sms-code", "SMS"},
             {"/v1/auth/send-whatsapp-code", "WhatsApp message"}}) {
        // The init-capture copies the channel name: the handler outlives this loop and its
        // temporary vector, and C++17 does not let a lambda capture a structured binding directly.
        route("POST", path, [this, channel = channel](Context &c) {
            const std::string phone = normalisePhone(stringMember(jsonBody(c.req), "phone", true));
            issuePhoneCode(phone, channel);
            sendNoContent(c.res);
        });
    }

    route("POST", "/v1/auth/login/phone", [this](Context &c) {
        const Json body = jsonBody(c.req);
        const std::string phone = normalisePhone(stringMember(body, "phone", true));
        const std::string code = stringMember(body, "code", true);
        const Json device = deviceInfo(body.contains("device") ? body.at("device") : Json());
        const auto it = phoneCodes.find(phone);
        if (it == phoneCodes.end() || it->second.expires <= now())
            throw HttpError(400, "no login code was sent to this number, or it has expired");
        // The try is counted before the code is compared, and the count stays in the stored entry
        // between requests. Five tries are compared; the sixth raises attempts to 6, drops the
        // code and fails even if the code is right.
        if (++it->second.attempts > 5) {
            phoneCodes.erase(it);
            throw HttpError(400, "too many wrong codes; ask for a new one");
        }
        if (it->second.code != code)
            throw HttpError(400, "the login code is wrong");
        // A code works once. It is removed before the session is opened, so sending it again gets
        // the "no login code" answer.
        phoneCodes.erase(it);
        Account *a = accountByPhone(phone);
        // The first login from an unknown number creates the account, with one ordinary profile
        // that has no parental rating and no PIN.
        if (!a) {
            Account &created = addAccount("phone/" + phone, phone);
            created.createdDate = now();
            created.profiles = {{uuidFromKey("profile/" + phone), "Основной", "avatar1", false, "", ""}};
            say("new account for " + phone);
            a = &created;
        }
        Session &session = newSession(a->id, device);
        sendJson(c.res, tokenAnswer(session));
    });

    route("POST", "/v1/auth/login/apple", [this](Context &c) {
        const Json body = jsonBody(c.req);
        const std::string idToken = stringMember(body, "idToken", true, false);
        const Json device = deviceInfo(body.contains("device") ? body.at("device") : Json());
        // The demo's platform sign-in stands for the demo user, unless another account linked this identity.
        Account *a = accountByPhone(kDemoPhone);
        // The identity token is compared as a whole string with the stored providerKey. No match
        // leaves the demo account chosen.
        for (auto &[id, candidate] : accounts)
            for (const auto &login : candidate.externalLogins)
                if (login.provider == "apple" && login.providerKey == idToken)
                    a = &candidate;
        Session &session = newSession(a->id, device);
        sendJson(c.res, tokenAnswer(session));
    });

    route("POST", "/v1/auth/device-codes/generate", [this](Context &c) {
        const Json device = deviceInfo(jsonBody(c.req));
        // Drops this device's earlier codes, so it has at most one at a time and the status route
        // cannot find an old one. erase returns the next iterator, which keeps the walk valid.
        for (auto it = deviceCodes.begin(); it != deviceCodes.end();)
            it = it->second.device.value("uniqueId", "") == device.value("uniqueId", "") ? deviceCodes.erase(it)
                                                                                         : std::next(it);
        static const std::string alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
        std::string code;
        const std::string digits = randomDigits(12);
        // Each character takes two of the 12 digits, reduced modulo the alphabet's 32 characters:
        // "47" gives 15, which is "R". The alphabet omits I, O, 0 and 1, which are easily misread.
        for (size_t i = 0; i < 6; ++i)
            code.push_back(alphabet[static_cast<size_t>(std::stoi(digits.substr(2 * i, 2))) % alphabet.size()]);
        DeviceCode entry{code, device, now() + std::chrono::seconds(options.deviceCodeSeconds), ""};
        deviceCodes[code] = entry;
        say("device code " + code + ": approve it with \"approve " + code + "\" or at " + webUrl()
            + "/code?code=" + code);
        Json answer;
        answer["device"] = device;
        answer["code"] = code;
        answer["expireDate"] = isoDate(entry.expires);
        sendJson(c.res, answer);
    });

    // Polled by the waiting device, which is recognised by its uniqueId and not by the code. It
    // gets JSON null while approval is pending, tokens once approved, and 404 when its code is
    // missing or expired.
    route("POST", "/v1/auth/device-codes/status", [this](Context &c) {
        const Json device = deviceInfo(jsonBody(c.req));
        for (auto it = deviceCodes.begin(); it != deviceCodes.end(); ++it) {
            if (it->second.device.value("uniqueId", "") != device.value("uniqueId", ""))
                continue;
            if (it->second.expires <= now()) {
                // Leaving the loop at once matters, as the iterator is invalid after the erase;
                // control then reaches the 404 below.
                deviceCodes.erase(it);
                break;
            }
            if (it->second.approvedAccountId.empty()) {
                c.res.status = 200;
                c.res.set_content("null", "application/json; charset=utf-8");
                return;
            }
            // The session is opened before the erase because the approved account id is stored in
            // the entry being removed. After that the code cannot be redeemed again.
            Session &session = newSession(it->second.approvedAccountId, device);
            deviceCodes.erase(it);
            sendJson(c.res, tokenAnswer(session));
            return;
        }
        throw HttpError(404, "this device has no current login code");
    });

    route("GET", "/v1/auth/generate/onetime-token", [this](Context &c) {
        Account &a = signedIn(authenticate(c.req));
        const std::string token = randomToken(24);
        const TimePoint expires = now() + std::chrono::minutes(10);
        // The stored entry and the answer share one expiry, ten minutes ahead, so the client is
        // told the same deadline that is kept here.
        onetimeTokens[token] = {a.id, expires};
        Json answer;
        answer["userId"] = a.id;
        answer["token"] = token;
        answer["expireDate"] = isoDate(expires);
        sendJson(c.res, answer);
    });
}

} // namespace devserver
