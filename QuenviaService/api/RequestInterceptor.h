#pragma once
#include "api/HttpResponse.h"

#include <QByteArray>
#include <QNetworkRequest>

#include <QCoroTask>

#include <chrono>

namespace quenvia {

// The retrier's answer after a failed attempt.
struct RetryDecision
{
    bool retry = false;
    std::chrono::milliseconds delay{0};

    static RetryDecision doNotRetry() { return {}; }
    static RetryDecision retryAfter(std::chrono::milliseconds delay) { return {true, delay}; }
};

// Everything the retrier may look at after a failed attempt.
struct FailedAttempt
{
    // The request as it went out (already adapted).
    QNetworkRequest request;
    QByteArray method;
    // Retries this request has had so far (0 after the first attempt).
    int retryCount = 0;
    // The failed answer: no status when none arrived (transport failure).
    HttpResponse response;
};

// The session's interceptor: adapts every attempt before it goes out and
// decides after every failed attempt whether to send it again.
//
// Both run on the main thread and may suspend: adapt() may wait for a token
// call that is under way, retry() for a token renewal. Implementations must
// not assume that the awaiting request still has an owner when they resume;
// the session checks that itself. Parameters are by value because they
// outlive the caller's statement.
class RequestInterceptor
{
public:
    virtual ~RequestInterceptor() = default;

    // Returns the request to send. Throwing fails the call (invalidRequest)
    // without sending it.
    virtual QCoro::Task<QNetworkRequest> adapt(QNetworkRequest request) = 0;
    virtual QCoro::Task<RetryDecision> retry(FailedAttempt attempt) = 0;
};

} // namespace quenvia
