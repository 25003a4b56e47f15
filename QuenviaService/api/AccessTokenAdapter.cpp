/*
 * Renews the stored token pair and keeps requests from going out on a token that is being
 * replaced. Requests pass through adapt before they are sent and through retry after they fail.
 * Both meet in refreshToken and authorizeAnonymously, which start a token call or join the one
 * recorded in m_refresh or m_anonymous. runTokenCall sends the call, updates the store if its
 * starting revision still holds, then finishes the flight, which resumes the waiting coroutines.
 * The flights have no lock, so this relies on everything running on one thread.
 */
#include "api/AccessTokenAdapter.h"

#include "extensions/ApiDateParser.h"
#include "api/ApiTimings.h"
#include "api/BaseApiClient.h"
#include "api/BearerTokenAdapter.h"
#include "api/HttpSession.h"
#include "dto/auth/RefreshTokenRequest.h"
#include "helpers/DeviceInfoHelper.h"
#include "storage/AppSettings.h"
#include "storage/TokenStore.h"

#include <QDebug>
#include <QMutex>
#include <QUrl>

#include <coroutine>
#include <vector>

namespace quenvia {

// One token call and everyone waiting for its outcome.
struct AccessTokenAdapter::Flight
{
    // Empty while the call runs. running() reads nothing else, so setting this is what ends the
    // flight.
    std::optional<TokenCallOutcome> outcome;
    // Coroutines suspended on this flight, in order of arrival. The handles do not own their
    // coroutines.
    std::vector<std::coroutine_handle<>> waiters;

    bool running() const { return !outcome; }

    void finish(TokenCallOutcome result)
    {
        outcome = result;
        // The flag is down before anyone resumes, so a waiter that needs
        // another call starts a new one.
        const auto resumed = std::move(waiters);
        waiters.clear();
        // Resuming is synchronous: a waiter runs to its next suspension inside this loop and may
        // start a new flight before the next waiter wakes. Woken code must therefore check the
        // state again.
        for (const auto handle : resumed)
            handle.resume();
    }

    // Keep it in a named variable: g++ 12 mishandles awaiter temporaries
    // that own resources.
    struct Awaiter
    {
        // Shared ownership keeps the outcome readable after m_refresh or m_anonymous has moved on
        // to a newer flight.
        std::shared_ptr<Flight> flight;
        // A finished flight does not suspend its awaiter, so nobody is queued on a flight that
        // will not resume them.
        bool await_ready() const noexcept { return !flight->running(); }
        void await_suspend(std::coroutine_handle<> handle) { flight->waiters.push_back(handle); }
        TokenCallOutcome await_resume() const { return *flight->outcome; }
    };
};

namespace {

// A null pointer, the state before the first call of that kind, counts as not running.
bool isRunning(const auto &flight)
{
    return flight && flight->running();
}

// Gives an empty text when the header is missing or has another scheme; "Bearer abc" gives "abc".
QString bearerTokenOf(const QNetworkRequest &request)
{
    const QByteArray header = request.rawHeader(QByteArrayLiteral("Authorization"));
    const QByteArray prefix = QByteArrayLiteral("Bearer ");
    return header.startsWith(prefix) ? QString::fromUtf8(header.mid(prefix.size())) : QString();
}

HttpRequest tokenCall(const char *path, QByteArray body)
{
    HttpRequest call;
    call.request = QNetworkRequest(QUrl(AccessTokenAdapter::tokenBaseUrl() + QLatin1String(path)));
    call.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    call.method = QByteArrayLiteral("POST");
    call.body = std::move(body);
    call.description = QStringLiteral("POST ") + QLatin1String(path);
    return call;
}

// Sorts the answers tokenPairFrom turned down. A complete 200 without a usable pair is
// invalidAnswer, a 401 is rejected, and a 503 or a missing status is failed.
TokenCallOutcome::Result resultWithoutPair(const HttpResponse &response)
{
    if (!response.status)
        return TokenCallOutcome::Result::failed;
    const int status = *response.status;
    if (status >= 200 && status <= 299) {
        // A 2xx whose body broke off is a failed transfer, not an answer.
        return response.networkError == QNetworkReply::NoError ? TokenCallOutcome::Result::invalidAnswer
                                                               : TokenCallOutcome::Result::failed;
    }
    if (status == 400 || status == 401 || status == 403)
        return TokenCallOutcome::Result::rejected;
    return TokenCallOutcome::Result::failed;
}

} // namespace

// Runs detached: it always finishes its flight, whatever happens.
QCoro::Task<> AccessTokenAdapter::runTokenCall(std::shared_ptr<Flight> flight, CallKind kind,
                                               TokenStore::Snapshot start)
{
    TokenCallOutcome outcome;
    try {
        HttpRequest call;
        if (kind == CallKind::refresh) {
            // The dereference holds because refreshToken starts this kind of call only with a pair
            // in its snapshot.
            const AuthInfo &pair = *start.authInfo;
            const RefreshTokenRequest body(pair.authToken, pair.refreshToken.value_or(QString()),
                                           DeviceInfoHelper::deviceInfo(TokenStore::getDeviceId()));
            call = tokenCall("/v1/auth/refresh-token", encodeJson(body));
        } else {
            call = tokenCall("/v1/auth/anonymous", encodeJson(DeviceInfoHelper::deviceInfo(TokenStore::getDeviceId())));
        }
        // This must not go through the adapter itself: adapt would wait for the very flight that
        // this call has to finish.
        const HttpResponse response = co_await HttpSession::tokenSession().perform(std::move(call));

        if (const auto pair = AccessTokenAdapter::tokenPairFrom(response)) {
            // The store may have changed during the await above, so the save is tied to the
            // revision read before the call.
            const bool stored = TokenStore::saveAuthInfoIfUnchanged(start.revision, pair->accessToken,
                                                                     pair->refreshToken);
            outcome.result = stored ? TokenCallOutcome::Result::stored : TokenCallOutcome::Result::superseded;
        } else {
            outcome.result = resultWithoutPair(response);
            // Only a refusal of a refresh token that was actually sent ends
            // the session; anything else may pass, so the pair stays.
            if (kind == CallKind::refresh && outcome.result == TokenCallOutcome::Result::rejected
                && start.authInfo->isComplete())
                TokenStore::removeAuthInfoIfUnchanged(start.revision);
        }
    } catch (...) {
        // The callers drop this task, so an exception leaving it would reach nobody; the waiters
        // get an ordinary failed outcome instead.
        outcome.result = TokenCallOutcome::Result::failed;
    }
    // Placed after the try block so that both paths reach it. Without it the waiters would stay
    // suspended and adapt would hold requests back for good.
    flight->finish(outcome);
}

AccessTokenAdapter::AccessTokenAdapter() = default;

AccessTokenAdapter::~AccessTokenAdapter() = default;

namespace {

// Returns a reference so that shared and useShared work on the same slot, which is created on
// first use.
std::shared_ptr<AccessTokenAdapter> &sharedAdapter()
{
    static std::shared_ptr<AccessTokenAdapter> adapter;
    return adapter;
}

} // namespace

std::shared_ptr<AccessTokenAdapter> AccessTokenAdapter::shared()
{
    auto &adapter = sharedAdapter();
    if (!adapter)
        adapter = std::make_shared<AccessTokenAdapter>();
    return adapter;
}

// Code that already holds the earlier adapter keeps it, and calls are not shared between two
// adapters. After a null pointer, shared() makes a new adapter.
void AccessTokenAdapter::useShared(std::shared_ptr<AccessTokenAdapter> adapter)
{
    sharedAdapter() = std::move(adapter);
}

bool AccessTokenAdapter::isRefreshing() const
{
    return isRunning(m_refresh);
}

bool AccessTokenAdapter::isAuthorizing() const
{
    return isRunning(m_anonymous);
}

// With startedAfterNow, two callers may wait for the same earlier refresh. The first one woken
// starts the next flight; the second finds it running and joins it, so one new call serves both.
QCoro::Task<TokenCallOutcome> AccessTokenAdapter::refreshToken(Join join)
{
    if (join == Join::startedAfterNow && isRunning(m_refresh)) {
        Flight::Awaiter earlier{m_refresh};
        co_await earlier;
    }
    if (!isRunning(m_refresh)) {
        // Nothing suspends between the check above and the assignment below, so no other coroutine
        // can start a second refresh in between.
        const TokenStore::Snapshot start = TokenStore::snapshot();
        m_refresh = std::make_shared<Flight>();
        // runTokenCall needs a pair to send. Without one the new flight is finished at once, and
        // the await below returns failed without suspending.
        if (start.authInfo)
            (void)runTokenCall(m_refresh, CallKind::refresh, start);
        else
            m_refresh->finish(TokenCallOutcome{TokenCallOutcome::Result::failed});
    }
    Flight::Awaiter outcome{m_refresh};
    co_return co_await outcome;
}

QCoro::Task<TokenCallOutcome> AccessTokenAdapter::authorizeAnonymously()
{
    if (!isRunning(m_anonymous)) {
        m_anonymous = std::make_shared<Flight>();
        (void)runTokenCall(m_anonymous, CallKind::anonymous, TokenStore::snapshot());
    }
    Flight::Awaiter outcome{m_anonymous};
    co_return co_await outcome;
}

QCoro::Task<QNetworkRequest> AccessTokenAdapter::adapt(QNetworkRequest request)
{
    // Sent now, the request would carry the token that is being replaced.
    while (isRunning(m_refresh) || isRunning(m_anonymous)) {
        // The loop tests both flights again after each wait, since a coroutine woken earlier may
        // have started another call.
        Flight::Awaiter running{isRunning(m_refresh) ? m_refresh : m_anonymous};
        co_await running;
    }
    // Read after the waits, with no suspension before the header is set, so the request gets the
    // pair a finished call has just stored.
    const auto authInfo = TokenStore::getAuthInfo();
    BearerTokenAdapter::applyBearer(request, authInfo ? std::optional(authInfo->authToken) : std::nullopt);
    co_return request;
}

QCoro::Task<RetryDecision> AccessTokenAdapter::retry(FailedAttempt attempt)
{
    // This has to come first: the status is dereferenced below, which relies on attempts without a
    // status having been decided here.
    if (const auto decision = BearerTokenAdapter::commonDecision(attempt))
        co_return *decision;
    if (*attempt.response.status != 401)
        co_return RetryDecision::retryAfter(ApiTimings::retryDelay);

    // Spares a needless refresh for a late 401. If the attempt carried token A and the store now
    // holds B, it is simply sent again.
    const auto current = TokenStore::getAuthInfo();
    // The pair changed since this attempt went out: the next one carries the new token.
    if (current && current->authToken != bearerTokenOf(attempt.request))
        co_return RetryDecision::retryAfter(ApiTimings::retryDelay);

    if (current && current->isComplete())
        co_await refreshToken();
    else
        co_await authorizeAnonymously();
    // The outcome is not examined; the next attempt takes whatever the store holds by then.
    co_return RetryDecision::retryAfter(ApiTimings::retryDelay);
}

QString AccessTokenAdapter::tokenBaseUrl()
{
    const auto configured = AppSettings::string(QLatin1String(AppSettings::quenviaBaseUrlKey));
    if (configured && isAcceptableTokenBaseUrl(*configured))
        return *configured;
    if (configured) {
        // Said once per refused value: the token calls ask before each call.
        static QMutex mutex;
        // Holds just the last refused value, so the settings A, A, B, A give three warnings.
        static QString refused;
        const QMutexLocker lock(&mutex);
        if (refused != *configured) {
            refused = *configured;
            qWarning().noquote() << QStringLiteral("The setting \"%1\" is not an https address with a host; the "
                                                   "built-in API address is used")
                                        .arg(QLatin1String(AppSettings::quenviaBaseUrlKey));
        }
    }
    QString base = BaseApiClient::baseUrl();
    // The token paths begin with "/", so keeping this one would give "//v1/auth/anonymous".
    if (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

bool AccessTokenAdapter::isAcceptableTokenBaseUrl(const QString &text)
{
    // Strict mode reports a malformed address as invalid instead of repairing it. A query or
    // fragment is refused below because an appended path would become part of it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return false;
    // The token pair travels in these calls: never in clear text, not even to this machine.
    return url.scheme().toLower() == QLatin1String("https");
}

std::optional<QDateTime> AccessTokenAdapter::readTokenDate(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    return ApiDateParser::tokenDateTime(QString::fromStdString(value.get_ref<const std::string &>()));
}

const DateRule &AccessTokenAdapter::tokenDateRule()
{
    static const DateRule rule = &AccessTokenAdapter::readTokenDate;
    return rule;
}

// Gives no reason for a missing pair; runTokenCall gets that from resultWithoutPair. Decoding
// errors end here as an empty result, so a malformed body does not throw into the caller.
std::optional<JwtTokenResponse> AccessTokenAdapter::tokenPairFrom(const HttpResponse &response)
{
    if (!response.status || *response.status < 200 || *response.status > 299 || response.error)
        return std::nullopt;
    try {
        JwtTokenResponse pair = decodeJson<JwtTokenResponse>(response.body, tokenDateRule());
        if (pair.accessToken.isEmpty() || pair.refreshToken.isEmpty())
            return std::nullopt;
        return pair;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace quenvia
