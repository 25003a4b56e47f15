#pragma once
// The sign-in view models' surroundings in tests: the demo back end over
// loopback HTTPS, a first start of the app, the current user and a
// navigation path with the sign-in screens on it.
#include "ApiTestSupport.h"
#include "AuthTestSupport.h"

#include "storage/TokenStore.h"
#include "services/AppServices.h"
#include "viewmodels/login/AuthPhoneCodeViewModel.h"
#include "viewmodels/login/LoginCalls.h"
#include "viewmodels/shell/NavigationCoordinator.h"
#include "viewmodels/shell/UserInfo.h"

#include <demo/DemoBackend.h>

#include <QDateTime>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace quenvia::test {

// The demo back end with the clients pointed at it, and what a screen gets from the content root.
struct LoginPeer
{
    LoginPeer()
    {
        QStandardPaths::setTestModeEnabled(true);
        startFresh();
        BaseApiClient::setBaseUrl(server.baseUrl());
    }

    devserver::DemoBackend &demo() { return *server.demo(); }

    // The route under the sign-in screens, then the screens themselves.
    void openScreens(std::initializer_list<QuenviaRoute> routes)
    {
        coordinator.push(QuenviaRoute::movie(QUuid::createUuid()));
        for (const QuenviaRoute &route : routes)
            coordinator.push(route);
    }

    // The stored pair's subject and profile, as the app reads them.
    static bool signedIn() { return TokenStore::isAuthorized(); }

    // The sign-in screens' calls of this run, on the test's clock when one is given.
    static LoginCalls calls(std::function<QDateTime()> clock = {})
    {
        LoginCalls calls = LoginCalls::from(AppServices::current());
        if (clock)
            calls.clock = std::move(clock);
        return calls;
    }

    // The token answer for a pair the back end issued.
    static std::string tokenAnswer(const devserver::TokenPair &pair)
    {
        return nlohmann::json{{"accessToken", pair.accessToken},
                              {"refreshToken", pair.refreshToken},
                              {"expiresIn", "2031-01-02T03:04:05.678Z"},
                              {"issuedAt", "2030-01-02T03:04:05.678Z"}}
            .dump();
    }

    ScriptedServer server{true};
    NavigationCoordinator coordinator;
    UserInfo userInfo;
};

// An error answer with the status.
inline ScriptedAnswer failure(int status)
{
    return json(nlohmann::json{{"message", "failed on purpose"}}.dump(), status);
}

// A subscription offer as the account answer carries it: its promotion flag
// when given, and the account's own state in it when given (a billing cycle
// ending on 15.03.2030).
inline nlohmann::json offer(std::optional<bool> isPromo, std::optional<std::string> status)
{
    nlohmann::json j = {{"id", "1b4e28ba-2fa1-11d2-883f-0016d3cca427"}, {"isEnabled", true}, {"uri", "plus"},
                        {"title", "Plus"}, {"subscriptionPlans", nlohmann::json::array()}};
    if (isPromo)
        j["isPromo"] = *isPromo;
    if (status)
        j["userSubscription"] = {{"userId", "6f9619ff-8b86-d011-b42d-00cf4fc964ff"},
                                 {"status", *status},
                                 {"subscriptionProvider", "Apple"},
                                 {"price", 0},
                                 {"priceCurrency", "RUB"},
                                 {"isAutoRenewEnabled", false},
                                 {"billingCycleStartDate", "2030-03-01T10:00:00Z"},
                                 {"billingCycleEndDate", "2030-03-15T10:00:00Z"},
                                 {"billingPeriod", 14},
                                 {"billingPeriodUnit", "day"},
                                 {"connectedDate", "2030-03-01T10:00:00Z"},
                                 {"paymentProvider", "Apple"}};
    return j;
}

// The account answer with the subscriptions.
inline nlohmann::json account(nlohmann::json subscriptions)
{
    return {{"id", "6f9619ff-8b86-d011-b42d-00cf4fc964ff"}, {"createdDate", "2029-01-01T00:00:00Z"},
            {"devices", nlohmann::json::array()}, {"subscriptions", std::move(subscriptions)}};
}

} // namespace quenvia::test

Q_DECLARE_METATYPE(quenvia::test::ScriptedAnswer)
