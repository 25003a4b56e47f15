#pragma once
#include "api/HttpResponse.h"
#include "api/RequestInterceptor.h"
#include "dto/WireCodec.h"
#include "dto/auth/JwtTokenResponse.h"
#include "storage/TokenStore.h"

#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace quenvia {

// How one token call (refresh or anonymous authorisation) ended.
struct TokenCallOutcome
{
    enum class Result {
        // A new pair came back and is now the stored one.
        stored,
        // A new pair came back, but the stored pair changed while the call ran
        // (a login, a sign-out); the newer state was kept.
        superseded,
        // The server refused the call (400, 401 or 403).
        rejected,
        // A 2xx answer that is not a complete token pair.
        invalidAnswer,
        // No answer (no connection, time-out, dropped) or another status.
        failed,
    };

    Result result = Result::failed;
    bool stored() const { return result == Result::stored; }
};

// The shared session's interceptor: puts the stored access token into every
// attempt, retries failed attempts and renews the token pair on a 401 (a
// refresh when a complete pair is stored, else anonymous tokens for the
// device). The token calls go out on HttpSession::tokenSession(), which has
// no interceptor.
//
// Single flight: at most one call of each kind runs at a time, and everyone
// who needs one while it runs (a request that got a 401, a request about to
// go out, AuthService::refreshToken) waits for that call instead of starting
// another. A call's answer is stored only while the pair it started from is
// still the stored one. A failed refresh removes the pair only when the
// server refused it (400, 401, 403); without an answer, or after a 5xx, the
// pair stays. Main thread only; nothing is logged.
class AccessTokenAdapter : public RequestInterceptor
{
public:
    AccessTokenAdapter();
    ~AccessTokenAdapter() override;

    // The adapter of the shared session: the one the composition root gave
    // (AppServices), else one made on first use.
    static std::shared_ptr<AccessTokenAdapter> shared();
    static void useShared(std::shared_ptr<AccessTokenAdapter> adapter);

    QCoro::Task<QNetworkRequest> adapt(QNetworkRequest request) override;
    QCoro::Task<RetryDecision> retry(FailedAttempt attempt) override;

    enum class Join {
        // Share a refresh that is already under way.
        running,
        // Wait for a refresh already under way, then share one that starts
        // after this call (its answer reflects what the server knows now).
        startedAfterNow,
    };

    // Refreshes the stored pair (an absent refresh token is sent as an empty
    // text). With no pair stored there is nothing to send and the call fails.
    QCoro::Task<TokenCallOutcome> refreshToken(Join join = Join::running);
    QCoro::Task<TokenCallOutcome> authorizeAnonymously();

    bool isRefreshing() const;
    bool isAuthorizing() const;

    // Where the token calls go: the "quenviaBaseUrl" setting when it is an
    // acceptable address, else (said in the log) the API base URL without its trailing "/".
    static QString tokenBaseUrl();
    // https only; with a host, no user info, no query and no fragment (the paths
    // are appended to the text).
    static bool isAcceptableTokenBaseUrl(const QString &url);

    // The token calls' date rule: a JSON string of the fixed form
    // yyyy-MM-ddTHH:mm:ss.SSS followed by "Z" or ±HH:mm, nothing else.
    static std::optional<QDateTime> readTokenDate(const Json &value);
    static const DateRule &tokenDateRule();
    // The pair a token answer carries: a 2xx status, a body that decodes by
    // the token date rule, and two non-empty tokens; else none.
    static std::optional<JwtTokenResponse> tokenPairFrom(const HttpResponse &response);

private:
    struct Flight;
    enum class CallKind { refresh, anonymous };
    // Sends one token call and applies its answer to the store.
    static QCoro::Task<> runTokenCall(std::shared_ptr<Flight> flight, CallKind kind, TokenStore::Snapshot start);

    std::shared_ptr<Flight> m_refresh;
    std::shared_ptr<Flight> m_anonymous;
};

} // namespace quenvia
