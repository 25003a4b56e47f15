#pragma once
// The sign-in view models' surroundings in tests: the demo back end over
// loopback HTTPS, a first start of the app, the current user and a
// navigation path with the sign-in screens on it.
#include "AuthTestSupport.h"

#include "services/AuthService.h"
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
    static bool signedIn() { return AuthService::isAuthorized(); }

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
    UserInfo userInfo{[](QUuid) -> QCoro::Task<bool> { co_return true; }};
};

} // namespace quenvia::test
