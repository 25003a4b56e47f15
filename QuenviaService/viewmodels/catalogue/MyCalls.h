#pragma once
#include <QString>

#include <functional>

namespace quenvia {

struct AppServices;

// What the personal tab asks besides the catalogue client.
struct MyCalls
{
    // Who the stored token pair belongs to: signed in or not, and the profile.
    struct Session
    {
        bool isAuthorized = false;
        QString profile;
        bool operator==(const Session &) const = default;
    };

    // The session as it is now; read again whenever who is watching may have changed.
    std::function<Session()> session;

    static MyCalls from(const AppServices &services);
};

} // namespace quenvia
