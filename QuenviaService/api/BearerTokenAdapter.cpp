/*
 * Adds the bearer header to outgoing attempts and decides whether a failed one is sent again.
 * retry() first asks commonDecision() for a reason to give up; when there is none, it orders
 * another attempt after the fixed pause. The token is fetched in adapt(), so a request adapted
 * again picks up a token replaced in between.
 */
#include "api/BearerTokenAdapter.h"

#include "api/ApiTimings.h"

namespace quenvia {

BearerTokenAdapter::BearerTokenAdapter(TokenProvider tokenProvider) : m_tokenProvider(std::move(tokenProvider)) {}

void BearerTokenAdapter::applyBearer(QNetworkRequest &request, const std::optional<QString> &token)
{
    QByteArray value = QByteArrayLiteral("Bearer ");
    if (token)
        value += token->toUtf8();
    request.setRawHeader(QByteArrayLiteral("Authorization"), value);
    request.setRawHeader(QByteArrayLiteral("Accept-Language"), QByteArrayLiteral("RU-ru"));
}

bool BearerTokenAdapter::isRetriedStatus(int status)
{
    // Sent again, a client error gets the same answer, and a login code or PIN
    // check spends one of the viewer's attempts each time. A 401 is the
    // caller's (renewal); 408 and 429 say "later".
    if (status >= 400 && status <= 499)
        return status == 401 || status == 408 || status == 429;
    // A 2xx also lands here, which is why commonDecision() rules it out before asking.
    return true;
}

std::optional<RetryDecision> BearerTokenAdapter::commonDecision(const FailedAttempt &attempt)
{
    // With a limit of 3, counts 0, 1 and 2 may go on and 3 stops.
    if (attempt.retryCount >= ApiTimings::retryLimit)
        return RetryDecision::doNotRetry();
    const auto &status = attempt.response.status;
    if (!status)
        return RetryDecision::doNotRetry();
    if (*status >= 200 && *status <= 299)
        return RetryDecision::doNotRetry();
    // A cancelled attempt may already carry a status; without this check a cancelled 503 would be
    // sent again.
    if (attempt.response.error && attempt.response.error->kind() == ApiError::Kind::cancelled)
        return RetryDecision::doNotRetry();
    if (!isRetriedStatus(*status))
        return RetryDecision::doNotRetry();
    return std::nullopt;
}

QCoro::Task<QNetworkRequest> BearerTokenAdapter::adapt(QNetworkRequest request)
{
    // The default provider is empty, and calling an empty std::function throws, so it is tested
    // first.
    applyBearer(request, m_tokenProvider ? m_tokenProvider() : std::nullopt);
    co_return request;
}

QCoro::Task<RetryDecision> BearerTokenAdapter::retry(FailedAttempt attempt)
{
    if (const auto decision = commonDecision(attempt))
        co_return *decision;
    co_return RetryDecision::retryAfter(ApiTimings::retryDelay);
}

} // namespace quenvia
