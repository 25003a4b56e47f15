#pragma once
#include "api/ApiError.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>

#include <optional>

namespace quenvia {

// What one attempt of a request brought back, or the last attempt once the
// retrier gave up. `error` is set when the attempt failed (transport, status,
// content type, cancellation); the status and body stay readable either way.
struct HttpResponse
{
    std::optional<int> status;
    QByteArray body;
    // The Content-Type header as received (empty when there is none).
    QByteArray contentType;
    QList<QNetworkReply::RawHeaderPair> headers;
    QNetworkReply::NetworkError networkError = QNetworkReply::NoError;
    std::optional<ApiError> error;
    // How many times the request was sent again before this answer.
    int retryCount = 0;

    bool isSuccess() const { return !error.has_value(); }
};

} // namespace quenvia
