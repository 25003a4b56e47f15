#pragma once
#include <QUuid>

#include <QCoroTask>

#include <functional>

namespace quenvia {

struct AppServices;

// What the profile list and the PIN screen ask of the service.
struct ProfilesCalls
{
    using ChangeProfile = std::function<QCoro::Task<bool>(QUuid profileId)>;

    // Switches this device to the profile; true once the service took it and
    // the stored token names that profile.
    ChangeProfile changeProfile;

    static ProfilesCalls from(const AppServices &services);
};

} // namespace quenvia
