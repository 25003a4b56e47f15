/*
 * Builds the API layer's exceptions through one factory per kind. A factory puts the caller's
 * description of the call in front of the cause, then fills in the details that kind has, such as
 * a status or a network error. Fields it does not set keep their defaults, so callers should look
 * at the kind first.
 */
#include "api/ApiError.h"

#include <QMetaEnum>

namespace quenvia {

namespace {

std::string text(const QString &s)
{
    return s.toStdString();
}

} // namespace

ApiError::ApiError(Kind kind, std::string message) : std::runtime_error(std::move(message)), m_kind(kind) {}

ApiError ApiError::invalidRequest(const QString &what)
{
    return ApiError(Kind::invalidRequest, text(QStringLiteral("Invalid request: ") + what));
}

ApiError ApiError::transport(QNetworkReply::NetworkError error, const QString &where)
{
    // The enum name only: Qt's own error text repeats the full address with its query.
    const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(int(error));
    // valueToKey gives null for a value the enum does not name, hence the fallback text.
    ApiError e(Kind::transport,
               text(where + QStringLiteral(": transport failure (") +
                    QLatin1String(name ? name : "UnknownNetworkError") + QLatin1Char(')')));
    e.m_networkError = error;
    return e;
}

ApiError ApiError::tooLarge(qsizetype limit, const QString &where)
{
    ApiError e(Kind::transport, text(where + QStringLiteral(": answer larger than %1 bytes").arg(limit)));
    // Set so that networkError() does not report NoError for a transfer that was cut.
    e.m_networkError = QNetworkReply::UnknownContentError;
    return e;
}

ApiError ApiError::status(int httpStatus, const QString &where)
{
    // For example, 503 with "GET v1/account" gives "GET v1/account: HTTP status 503".
    ApiError e(Kind::status, text(where + QStringLiteral(": HTTP status ") + QString::number(httpStatus)));
    e.m_httpStatus = httpStatus;
    return e;
}

ApiError ApiError::contentType(int httpStatus, const QString &where)
{
    ApiError e(Kind::contentType, text(where + QStringLiteral(": answer is not of an accepted content type")));
    e.m_httpStatus = httpStatus;
    return e;
}

ApiError ApiError::decoding(const std::string &reason, std::string decodingPath, const QString &where)
{
    ApiError e(Kind::decoding, text(where) + ": " + reason);
    e.m_decodingPath = std::move(decodingPath);
    return e;
}

ApiError ApiError::cancelled(const QString &where)
{
    return ApiError(Kind::cancelled, text(where + QStringLiteral(": cancelled")));
}

const char *ApiError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::invalidRequest:
        return "invalidRequest";
    case Kind::transport:
        return "transport";
    case Kind::status:
        return "status";
    case Kind::contentType:
        return "contentType";
    case Kind::decoding:
        return "decoding";
    case Kind::cancelled:
        return "cancelled";
    }
    // Reached only by a value outside the enumeration, since all its cases return above.
    return "unknown";
}

} // namespace quenvia
