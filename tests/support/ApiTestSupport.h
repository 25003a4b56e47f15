#pragma once
#include "api/ApiError.h"
#include "api/BaseApiClient.h"
#include "api/BearerTokenAdapter.h"
#include "api/HttpSession.h"
#include "api/TlsTrust.h"
#include "services/AppServices.h"
#include "storage/TokenStore.h"

#include "ScriptedServer.h"
#include "TestPaths.h"

#include <QSslCertificate>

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

// A new run of the app: its services made as the composition root makes them
// (AppServices::make), trusting the test CA, and in use from now on. `given`
// holds what the test scripts (a keychain, a clock, a session, a sign-in, a
// store, the engines). The token store forgets what it held in memory and
// reads `given.keychain` (none: the keychain it kept) anew; the channel list
// and the phone codes of the run before are gone.
inline const AppServices &newRun(AppServices given = {})
{
    if (!given.keychain)
        given.keychain = TokenStore::keychainStore();
    AppServices services = AppServices::make(std::move(given));
    services.trust->addCaCertificatesFromFile(caCertificatePath());
    services.session->setTrust(services.trust);
    services.session->setClock(services.clock);
    AppServices::use(std::move(services));
    return AppServices::current();
}

// The same with the clients pointed at the server.
inline const AppServices &useServices(const ScriptedServer &server, AppServices given = {})
{
    BaseApiClient::setBaseUrl(server.baseUrl());
    return newRun(std::move(given));
}

// The app's services over the server, with requests carrying the bearer
// `bearer` gives (no token calls). False when the test CA could not be read.
inline bool useServer(const ScriptedServer &server, BearerTokenAdapter::TokenProvider bearer)
{
    AppServices given;
    given.session = std::make_shared<HttpSession>(std::make_shared<BearerTokenAdapter>(std::move(bearer)));
    useServices(server, std::move(given));
    return !QSslCertificate::fromPath(caCertificatePath()).isEmpty();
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
