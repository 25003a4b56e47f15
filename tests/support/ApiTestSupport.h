#pragma once
#include "api/ApiError.h"
#include "api/BaseApiClient.h"
#include "api/BearerTokenAdapter.h"
#include "api/HttpSession.h"
#include "api/TlsTrust.h"
#include "storage/TokenStore.h"

#include "ScriptedServer.h"
#include "TestPaths.h"

#include <QCoroTask>

#include <optional>
#include <string>

namespace quenvia::test {

// A call's value or its error. QCoro::waitFor would never return from a task
// that throws, so tests wait for this instead.
template <class T>
struct Outcome
{
    std::optional<T> value;
    std::optional<ApiError> error;
};

template <class T>
QCoro::Task<Outcome<T>> capture(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        outcome.value = co_await task;
    } catch (const ApiError &e) {
        outcome.error = e;
    }
    co_return outcome;
}

template <class T>
Outcome<T> outcomeOf(QCoro::Task<T> task)
{
    return QCoro::waitFor(capture(std::move(task)));
}

inline const char *accessToken()
{
    return "test-access-token";
}

// Points the clients at the server and trusts the test CA; requests carry the
// bearer `bearer` gives. False when the test CA could not be read.
inline bool useServer(const ScriptedServer &server, BearerTokenAdapter::TokenProvider bearer)
{
    static bool trusted = false;
    if (!trusted)
        trusted = TlsTrust::addCaCertificatesFromFile(caCertificatePath());
    BaseApiClient::setBaseUrl(server.baseUrl());
    HttpSession::shared().setInterceptor(std::make_shared<BearerTokenAdapter>(std::move(bearer)));
    return trusted;
}

// The same with the bearer of accessToken().
inline bool useServer(const ScriptedServer &server)
{
    return useServer(server, [] { return std::optional<QString>(QString::fromLatin1(accessToken())); });
}

// The access token of the stored session, as the app's own requests carry it.
inline std::optional<QString> storedAccessToken()
{
    const auto pair = TokenStore::getAuthInfo();
    return pair ? std::optional<QString>(pair->authToken) : std::nullopt;
}

inline ScriptedAnswer json(std::string body, int status = 200)
{
    ScriptedAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
}

} // namespace quenvia::test
