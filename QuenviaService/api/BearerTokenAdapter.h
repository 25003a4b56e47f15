#pragma once
#include "api/RequestInterceptor.h"

#include <QString>

#include <functional>
#include <optional>

namespace quenvia {

// Puts the current access token into every attempt and retries a failed
// answer (5xx, 401, 408, 429) after a short pause, a limited number of times.
// It renews nothing: a 401 is retried like a 5xx.
class BearerTokenAdapter : public RequestInterceptor
{
public:
    // Gives the stored access token, or none when no pair is stored.
    using TokenProvider = std::function<std::optional<QString>()>;

    explicit BearerTokenAdapter(TokenProvider tokenProvider = {});

    QCoro::Task<QNetworkRequest> adapt(QNetworkRequest request) override;
    QCoro::Task<RetryDecision> retry(FailedAttempt attempt) override;

    // "Authorization" = "Bearer " + token ("Bearer " alone without one) and
    // "Accept-Language" = "RU-ru".
    static void applyBearer(QNetworkRequest &request, const std::optional<QString> &token);
    // Whether an answer with this status may be sent again: not a 4xx other
    // than 401, 408 and 429; every other status outside 2xx may.
    static bool isRetriedStatus(int status);
    // The decisions that need no token logic: give up after the retry limit,
    // without any answer (transport failure or cancellation), for a 2xx
    // answer (a content type or decoding problem), or for a status that is
    // not retried. None: the status calls for the status-specific decision.
    static std::optional<RetryDecision> commonDecision(const FailedAttempt &attempt);

private:
    TokenProvider m_tokenProvider;
};

} // namespace quenvia
