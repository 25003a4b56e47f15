#pragma once
#include <QNetworkReply>
#include <QString>

#include <optional>
#include <stdexcept>
#include <string>

namespace quenvia {

// The one error of the API layer. The kind tells what went wrong; the text is
// English for logs and never holds a token, a code, a body or a query string.
// User-facing text is chosen by the view models, never taken from here.
class ApiError : public std::runtime_error
{
public:
    enum class Kind {
        // The call could not be built: bad address, bad path segment,
        // parameters that are not a JSON object, or the adapter refused it.
        invalidRequest,
        // No usable answer: no connection, TLS failure, time-out, dropped connection.
        transport,
        // An answer arrived with a status outside 200 to 299.
        status,
        // A 2xx answer whose non-empty body is not of an accepted content type.
        contentType,
        // The body does not decode into the expected wire type (an empty body included).
        decoding,
        // The owner of the call went away and the request was aborted.
        cancelled,
    };

    ApiError(Kind kind, std::string message);

    static ApiError invalidRequest(const QString &what);
    static ApiError transport(QNetworkReply::NetworkError error, const QString &where);
    // A transport failure: the body passed `limit` bytes and the transfer was cut.
    static ApiError tooLarge(qsizetype limit, const QString &where);
    static ApiError status(int httpStatus, const QString &where);
    static ApiError contentType(int httpStatus, const QString &where);
    static ApiError decoding(const std::string &reason, std::string decodingPath, const QString &where);
    static ApiError cancelled(const QString &where);

    Kind kind() const { return m_kind; }
    // The HTTP status of the answer, when one arrived.
    std::optional<int> httpStatus() const { return m_httpStatus; }
    QNetworkReply::NetworkError networkError() const { return m_networkError; }
    // Key path of the first value that failed to decode ("items[3].releaseDate").
    const std::string &decodingPath() const { return m_decodingPath; }

    static const char *kindName(Kind kind);

private:
    Kind m_kind;
    std::optional<int> m_httpStatus;
    QNetworkReply::NetworkError m_networkError = QNetworkReply::NoError;
    std::string m_decodingPath;
};

} // namespace quenvia
