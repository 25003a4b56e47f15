/*
 * Turns a path, method and parameters into a network request, runs it on the shared session and
 * reports the outcome in one of three ways. prepare() works synchronously and stores an ApiError
 * in Call instead of throwing it; the static coroutines then take that Call by value. execute()
 * throws a stored or returned error, deliver() reduces the outcome to a bool, and
 * deliverReporting() sorts it into a SendResult. The API's date rule for decoding and the
 * replaceable base address also live here.
 */
#include "api/BaseApiClient.h"

#include "extensions/ApiDateParser.h"
#include "api/HttpSession.h"

#include <QUrl>

#include <cmath>

namespace quenvia {

namespace {

QByteArray methodName(HttpMethod method)
{
    switch (method) {
    case HttpMethod::get:
        return QByteArrayLiteral("GET");
    case HttpMethod::post:
        return QByteArrayLiteral("POST");
    case HttpMethod::put:
        return QByteArrayLiteral("PUT");
    case HttpMethod::patch:
        return QByteArrayLiteral("PATCH");
    case HttpMethod::del:
        return QByteArrayLiteral("DELETE");
    }
    return QByteArrayLiteral("GET");
}

QString &baseUrlOverride()
{
    // One value for the whole process, created on first use. A change applies to calls prepared
    // afterwards; a call already prepared keeps its address.
    static QString url;
    return url;
}

// Seconds since 1970 as a date; none when no date can hold the value.
std::optional<QDateTime> fromSeconds(double seconds)
{
    // QDateTime keeps milliseconds in 64 bits.
    constexpr double limit = 9.0e15;
    // The bound is 9.0e12 seconds, so 1e13 gives none. The check must come before the conversion
    // below, which has no defined qint64 result for NaN, infinity or a product that is too large.
    if (!std::isfinite(seconds) || std::abs(seconds) > limit / 1000.0)
        return std::nullopt;
    // Rounds to the nearest millisecond: 1.0006 seconds becomes 1001, where a cast alone would
    // give 1000.
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

QString BaseApiClient::baseUrl()
{
    const QString &url = baseUrlOverride();
    return url.isEmpty() ? QStringLiteral(QUENVIA_API_BASE_URL) : url;
}

void BaseApiClient::setBaseUrl(const QString &url)
{
    baseUrlOverride() = url;
}

std::optional<QDateTime> BaseApiClient::decodeDate(const Json &value, const std::function<QDateTime()> &now)
{
    if (value.is_number())
        return fromSeconds(value.get<double>());
    if (!value.is_string())
        return std::nullopt;
    const std::string &raw = value.get_ref<const std::string &>();
    const QString text = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
    if (auto date = ApiDateParser::internetDateTimeWithFraction(text))
        return date;
    if (auto date = ApiDateParser::internetDateTime(text))
        return date;
    if (auto date = ApiDateParser::calendarDate(text))
        return date;
    return now();
}

DateRule BaseApiClient::dateRule(std::function<QDateTime()> now)
{
    return [now = std::move(now)](const Json &value) { return decodeDate(value, now); };
}

const DateRule &BaseApiClient::dateRule()
{
    // The rule is built once, but its lambda looks up the session and reads the clock each time it
    // runs, so the time is never frozen.
    static const DateRule rule = dateRule([] { return HttpSession::shared().now(); });
    return rule;
}

BaseApiClient::Call BaseApiClient::prepare(ApiPath path, HttpMethod method,
                                           std::optional<ApiParameters> parameters) const
{
    Call call;
    const QByteArray verb = methodName(method);
    call.request.method = verb;
    // Set before the checks, because the errors below and decodeAnswer() name the call with it;
    // the query is left out.
    call.request.description = QString::fromLatin1(verb) + QLatin1Char(' ') + path.withoutQuery();
    if (m_hasOwner)
        call.request.setOwner(m_owner.data());
    // A QPointer is null both without an owner and after the owner's destruction. m_hasOwner tells
    // the two apart, so a client made without an owner can still send.
    if (m_hasOwner && !m_owner) {
        call.error = ApiError::cancelled(call.request.description);
        return call;
    }
    if (!path.isValid()) {
        call.error = ApiError::invalidRequest(call.request.description + QStringLiteral(": ") + path.problem());
        return call;
    }

    QByteArray address = baseUrl().toUtf8() + path.text().toUtf8();
    QNetworkRequest request;
    try {
        if (method == HttpMethod::get) {
            // A path that already has a query is extended: v1/x?a=1 gets "&" before the
            // parameters, v1/x gets "?".
            if (parameters && !parameters->isEmpty())
                address += (address.contains('?') ? '&' : '?') + parameters->toQuery();
        } else if (parameters) {
            call.request.body = parameters->toJsonBody();
            request.setRawHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
        }
    } catch (const ApiError &e) {
        // Stored and not rethrown, so that send() and sendReporting() can still answer with a
        // result when the parameters cannot be encoded.
        call.error = e;
        return call;
    }
    const QUrl url = QUrl::fromEncoded(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        call.error = ApiError::invalidRequest(call.request.description + QStringLiteral(": not a valid address"));
        return call;
    }
    request.setUrl(url);
    request.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
    request.setRawHeader(QByteArrayLiteral("Accept-Language"), QByteArrayLiteral("RU-ru"));
    call.request.request = request;
    return call;
}

QCoro::Task<HttpResponse> BaseApiClient::execute(Call call)
{
    // Thrown inside a coroutine, so the error reaches the caller when the task is awaited, not
    // when request() is called.
    if (call.error)
        throw *call.error;
    HttpResponse response = co_await HttpSession::shared().perform(std::move(call.request));
    if (response.error)
        throw *response.error;
    co_return response;
}

QCoro::Task<bool> BaseApiClient::send(ApiPath path, HttpMethod method, std::optional<ApiParameters> parameters) const
{
    return deliver(prepare(std::move(path), method, std::move(parameters)));
}

QCoro::Task<bool> BaseApiClient::deliver(Call call)
{
    if (call.error)
        co_return false;
    const HttpResponse response = co_await HttpSession::shared().perform(std::move(call.request));
    co_return response.isSuccess();
}

QCoro::Task<SendResult> BaseApiClient::sendReporting(ApiPath path, HttpMethod method,
                                                     std::optional<ApiParameters> parameters) const
{
    return deliverReporting(prepare(std::move(path), method, std::move(parameters)));
}

QCoro::Task<SendResult> BaseApiClient::deliverReporting(Call call)
{
    if (call.error)
        co_return SendResult::rejected;
    const HttpResponse response = co_await HttpSession::shared().perform(std::move(call.request));
    if (response.isSuccess())
        co_return SendResult::delivered;
    // Reached only for a response that is not a success; this relies on the session setting error
    // on such a response.
    switch (response.error->kind()) {
    case ApiError::Kind::transport:
    case ApiError::Kind::cancelled:
        co_return SendResult::unanswered;
    case ApiError::Kind::status: {
        const int status = response.error->httpStatus().value_or(0);
        // 503, 408 and 429 give unanswered and 404 gives rejected; a status error without a number
        // counts as 0 and is rejected.
        co_return status >= 500 || status == 408 || status == 429 ? SendResult::unanswered : SendResult::rejected;
    }
    default:
        co_return SendResult::rejected;
    }
}

} // namespace quenvia
