#pragma once
#include "api/ApiError.h"
#include "api/ApiParameters.h"
#include "api/ApiPath.h"
#include "api/HttpRequest.h"
#include "api/HttpResponse.h"
#include "dto/WireCodec.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace quenvia {

enum class HttpMethod { get, post, put, patch, del };

// How a call whose answer nobody reads ended.
enum class SendResult {
    // A 2xx answer arrived.
    delivered,
    // The service answered no, or the call could not be built: sending it again changes nothing.
    rejected,
    // No answer (no connection, a time-out, a dropped connection) or a 5xx, 408 or 429 after the
    // session's retries: the same call may succeed later.
    unanswered,
};

// The base of every REST client: two generic calls on the shared session.
// Clients hold no state beyond the optional owner and are made per call:
//
//   const auto asset = co_await AssetApiClient(this).getAsset(id);
//
// With an owner, the request is aborted when the owner is destroyed and the
// call ends with ApiError::Kind::cancelled. No coroutine touches the client
// object after it starts, so a temporary client is fine.
class BaseApiClient
{
public:
    explicit BaseApiClient(QObject *owner = nullptr) : m_owner(owner), m_hasOwner(owner != nullptr) {}
    virtual ~BaseApiClient() = default;

    // Sends one call and decodes the answer as T (a wire type, a list of
    // them, an envelope, or std::optional of one: JSON null gives none).
    // Throws ApiError: transport, status, contentType, decoding, cancelled,
    // invalidRequest.
    template <class T>
    QCoro::Task<T> request(ApiPath path, HttpMethod method, std::optional<ApiParameters> parameters = {}) const
    {
        return decodeAnswer<T>(prepare(std::move(path), method, std::move(parameters)));
    }

    // Sends one call whose answer nobody reads. Never throws; true when a 2xx
    // answer arrived (after the retries).
    QCoro::Task<bool> send(ApiPath path, HttpMethod method, std::optional<ApiParameters> parameters = {}) const;
    // The same, telling a refusal from a call that got no answer.
    QCoro::Task<SendResult> sendReporting(ApiPath path, HttpMethod method,
                                          std::optional<ApiParameters> parameters = {}) const;

    // The API's date rule: a JSON number is seconds since 1970 UTC; a string
    // is an internet date-time with a fraction, then without one, then a
    // plain yyyy-MM-dd (local midnight); any other string gives `now()`.
    // Other JSON kinds, and numbers no date can hold, are rejected.
    static std::optional<QDateTime> decodeDate(const Json &value, const std::function<QDateTime()> &now);
    static DateRule dateRule(std::function<QDateTime()> now);
    // The rule with the shared session's clock.
    static const DateRule &dateRule();

    // The API root, ending in "/": the compiled-in QUENVIA_API_BASE_URL unless
    // an override is set (tests point the clients at their server; an empty
    // text restores the default).
    static QString baseUrl();
    static void setBaseUrl(const QString &url);

    // A prepared call: the request as it goes to the session, or why it could not be built.
    struct Call
    {
        HttpRequest request;
        std::optional<ApiError> error;
    };

protected:
    Call prepare(ApiPath path, HttpMethod method, std::optional<ApiParameters> parameters) const;

private:
    static QCoro::Task<HttpResponse> execute(Call call);
    static QCoro::Task<bool> deliver(Call call);
    static QCoro::Task<SendResult> deliverReporting(Call call);

    template <class T>
    static QCoro::Task<T> decodeAnswer(Call call)
    {
        const QString where = call.request.description;
        const HttpResponse response = co_await execute(std::move(call));
        co_return decodeBody<T>(response.body, where);
    }

    template <class T>
    static T decodeBody(const QByteArray &body, const QString &where)
    {
        try {
            return decodeJson<T>(body, dateRule());
        } catch (const DecodingError &e) {
            throw ApiError::decoding(e.what(), e.path(), where);
        } catch (const std::exception &) {
            throw ApiError::decoding("the answer is not valid JSON", {}, where);
        }
    }

    QPointer<QObject> m_owner;
    bool m_hasOwner;
};

} // namespace quenvia
