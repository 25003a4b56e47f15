#pragma once
#include "dto/account/ProfileDto.h"
#include "dto/mainsection/MainSectionDto.h"

#include <QObject>

#include <QCoroTask>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace quenvia {

struct AppServices;

// What the start-up load asks of the service: the main sections, whether a
// user is signed in, the account's profiles, the profile the stored token
// names, the local sign-out, and the switch to the profile chosen in the
// picker. The requests throw the HTTP layer's errors unchanged; a request is
// aborted when its owner is destroyed (it then throws ApiError::Kind::cancelled).
// Nothing is sent or read from the keychain until the load asks.
struct AppCalls
{
    std::function<QCoro::Task<std::vector<MainSectionDto>>(QObject *owner)> getSections;
    std::function<bool()> isAuthorized;
    std::function<QCoro::Task<std::vector<ProfileDto>>(QObject *owner)> getProfiles;
    std::function<void()> logout;
    // The profile the stored token names; none when there is none.
    std::function<std::optional<QUuid>()> storedProfileId;
    // Switches this device to the profile; true only once the service took it
    // and the stored token names that profile.
    std::function<QCoro::Task<bool>(QUuid id)> changeProfile;

    static AppCalls from(const AppServices &services);
};

} // namespace quenvia
