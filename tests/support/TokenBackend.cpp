/*
 * Plays the token side of the API for tests: it issues token pairs, rotates refresh tokens, checks
 * bearers and switches profiles. Each issued pair is recorded in a set of valid access tokens and
 * in two session tables, one by refresh token and one by access token, which later requests are
 * checked against. Server threads and the test share this state under one mutex.
 */
#include "TokenBackend.h"

#include <core/Server.h>

#include <httplib.h>

#include <QByteArray>

#include <chrono>
#include <thread>

namespace quenvia::test {

namespace {

// JWT parts use the URL alphabet without padding: the single byte "a" becomes "YQ", not "YQ==".
std::string base64Url(const std::string &bytes)
{
    return QByteArray::fromStdString(bytes)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
        .toStdString();
}

std::string bearerOf(const std::string &authorization)
{
    // The prefix is case-sensitive and includes the space. Any other header gives "", which is not
    // an issued token and so is refused later.
    const std::string prefix = "Bearer ";
    return authorization.rfind(prefix, 0) == 0 ? authorization.substr(prefix.size()) : std::string();
}

} // namespace

// Joins header, claims and signature with dots. The signature is the encoded word "signature", not
// a computed HMAC, so clients can read the claims but could not verify the token.
QString makeJwt(const nlohmann::json &claims)
{
    const std::string token = base64Url(R"({"alg":"HS256","typ":"JWT"})") + "." + base64Url(claims.dump()) + "."
                              + base64Url("signature");
    return QString::fromStdString(token);
}

TokenBackend::TokenBackend(ScriptedServer &server)
{
    server.server().setBackend([this](const httplib::Request &req, httplib::Response &res) {
        int status = 404;
        std::string answer = R"({"error":"not found"})";
        // The wait comes before handle() takes the lock, so other requests are still answered
        // during a slow profile switch.
        if (req.path == "/v1/account/devices/change-profile" && m_switchDelayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_switchDelayMs.load()));
        handle(req.method, req.path, req.get_header_value("Authorization"), req.body, status, answer);
        res.status = status;
        if (!answer.empty())
            res.set_content(answer, "application/json");
    });
}

std::string TokenBackend::tokenAnswer(const Pair &pair, const std::string &expiresIn, const std::string &issuedAt)
{
    return nlohmann::json{{"accessToken", pair.accessToken.toStdString()},
                          {"refreshToken", pair.refreshToken.toStdString()},
                          {"expiresIn", expiresIn},
                          {"issuedAt", issuedAt}}
        .dump();
}

TokenBackend::Pair TokenBackend::issue(const Session &session)
{
    // Called with the lock held.
    const int serial = ++m_serial;
    // The serial makes each access token distinct, even for the same subject and profile; serial 7
    // is paired with "refresh-7".
    nlohmann::json claims{{"sub", session.subject}, {"serial", serial}};
    if (session.profile)
        claims["profileId"] = *session.profile;
    const Pair pair{makeJwt(claims), QStringLiteral("refresh-%1").arg(serial)};
    m_validAccess.insert(pair.accessToken.toStdString());
    // Both tables hold their own copy of the session, so a later change to one leaves the other as
    // it was.
    m_byRefresh[pair.refreshToken.toStdString()] = session;
    m_byAccess[pair.accessToken.toStdString()] = session;
    return pair;
}

TokenBackend::Pair TokenBackend::issueSignedIn(const QString &subject, const std::optional<QUuid> &profile)
{
    // issue() does not lock by itself, so its callers must hold the mutex.
    std::lock_guard lock(m_mutex);
    Session session{subject.toStdString(), std::nullopt};
    if (profile)
        session.profile = profile->toString(QUuid::WithoutBraces).toUpper().toStdString();
    return issue(session);
}

void TokenBackend::expireAccessTokens()
{
    std::lock_guard lock(m_mutex);
    // Refresh tokens stay usable, so the next bearer request gets 401 and a refresh then brings a
    // valid pair.
    m_validAccess.clear();
}

void TokenBackend::handle(const std::string &method, const std::string &path, const std::string &authorization,
                          const std::string &body, int &status, std::string &answer)
{
    std::lock_guard lock(m_mutex);
    const std::string bearer = bearerOf(authorization);
    if (method == "POST" && path == "/v1/auth/anonymous") {
        // With exceptions turned off, malformed JSON gives a discarded value, which is not an
        // object and so ends in 400.
        const auto device = nlohmann::json::parse(body, nullptr, false);
        if (!device.is_object() || !device.contains("uniqueId")) {
            status = 400;
            return;
        }
        status = 200;
        answer = tokenAnswer(issue(Session{zeroSubject, std::nullopt}));
        return;
    }
    if (method == "POST" && path == "/v1/auth/refresh-token") {
        const auto request = nlohmann::json::parse(body, nullptr, false);
        // A malformed body, or a missing or non-string token, becomes "". Issued tokens start with
        // "refresh-", so the lookup fails and the answer is 401.
        const std::string refresh =
            request.is_object() && request.value("refreshToken", nlohmann::json()).is_string()
                ? request["refreshToken"].get<std::string>()
                : std::string();
        const auto it = m_byRefresh.find(refresh);
        if (it == m_byRefresh.end()) {
            status = 401;
            answer = R"({"code":401,"message":"refresh token refused"})";
            return;
        }
        // Rotation: the used refresh token is spent.
        const Session session = it->second;
        // The session was copied first because erasing destroys the entry. Sending the same
        // refresh token again gets 401.
        m_byRefresh.erase(it);
        status = 200;
        answer = tokenAnswer(issue(session));
        return;
    }
    // The two routes above work without a bearer; everything from here on needs a valid access
    // token.
    const bool authorised = m_validAccess.count(bearer) > 0;
    if (!authorised) {
        status = 401;
        answer = R"({"code":401,"message":"expired"})";
        return;
    }
    // An authorised request that matches neither route below leaves status and answer untouched,
    // so the caller's 404 stands.
    if (method == "GET" && path == "/v1/probe") {
        status = 200;
        answer = R"({"ok":true})";
        return;
    }
    if (method == "POST" && path == "/v1/account/devices/change-profile") {
        const auto request = nlohmann::json::parse(body, nullptr, false);
        if (!request.is_object() || !request.value("id", nlohmann::json()).is_string()) {
            status = 400;
            return;
        }
        // The session's refresh tokens issue tokens of the new profile from now on.
        const Session current = m_byAccess[bearer];
        // Sessions are matched by subject, so all refresh tokens of that subject follow the
        // switch. The access token in use keeps its old profile claim; the new one appears after a
        // refresh.
        for (auto &[refresh, session] : m_byRefresh) {
            if (session.subject == current.subject)
                session.profile = request["id"].get<std::string>();
        }
        status = 204;
        // An empty answer makes the caller skip the body, as a 204 requires.
        answer.clear();
        return;
    }
}

} // namespace quenvia::test
