#pragma once
#include "ScriptedServer.h"

#include <QString>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace quenvia::test {

// A compact JWT with the given claims (header and signature are dummies).
QString makeJwt(const nlohmann::json &claims);

// A small auth peer behind a ScriptedServer: it issues anonymous and
// signed-in token pairs, refreshes them with rotation (an old refresh token
// is refused once used), switches a session's profile, and serves
// GET /v1/probe only to a bearer it issued and has not expired. Scripted
// answers on the server still win, which is how tests inject faults.
class TokenBackend
{
public:
    static constexpr auto zeroSubject = "00000000-0000-0000-0000-000000000000";

    // Installs itself as the server's back end; call before the first request.
    explicit TokenBackend(ScriptedServer &server);

    struct Pair
    {
        QString accessToken;
        QString refreshToken;
    };

    // What a login would have stored.
    Pair issueSignedIn(const QString &subject, const std::optional<QUuid> &profile = {});
    // Every access token issued so far stops working; refresh tokens still do.
    void expireAccessTokens();
    // A profile switch takes this long before it is applied and answered.
    void setSwitchDelay(int ms) { m_switchDelayMs = ms; }

    // The body of a complete token answer for the pair.
    static std::string tokenAnswer(const Pair &pair, const std::string &expiresIn = "2031-01-02T03:04:05.678Z",
                                   const std::string &issuedAt = "2030-01-02T03:04:05.678+03:00");

private:
    struct Session
    {
        std::string subject;
        std::optional<std::string> profile;
    };

    Pair issue(const Session &session);
    void handle(const std::string &method, const std::string &path, const std::string &authorization,
                const std::string &body, int &status, std::string &answer);

    std::atomic<int> m_switchDelayMs{0};
    std::mutex m_mutex;
    int m_serial = 0;
    std::set<std::string> m_validAccess;
    std::map<std::string, Session> m_byRefresh;
    std::map<std::string, Session> m_byAccess;
};

} // namespace quenvia::test
