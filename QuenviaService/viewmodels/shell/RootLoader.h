#pragma once
#include "dto/account/ProfileDto.h"
#include "dto/mainsection/MainSectionDto.h"

#include <QObject>

#include <QCoroTask>
#include <QUuid>

#include <optional>
#include <vector>

namespace quenvia {

// What the start-up load asks of the service: the main sections, whether a
// user is signed in, the account's profiles, the profile the stored token
// names, the local sign-out, and the switch to the profile chosen in the picker. The requests throw the HTTP layer's errors
// unchanged; a request is aborted when its owner is destroyed (it then throws
// ApiError::Kind::cancelled).
class RootLoader
{
public:
    virtual ~RootLoader() = default;

    virtual QCoro::Task<std::vector<MainSectionDto>> getSections(QObject *owner) = 0;
    virtual bool isAuthorized() = 0;
    virtual QCoro::Task<std::vector<ProfileDto>> getProfiles(QObject *owner) = 0;
    virtual void logout() = 0;
    // The profile the stored token names; none when there is none.
    virtual std::optional<QUuid> storedProfileId() { return std::nullopt; }
    // Switches this device to the profile; true only once the service took it and the
    // stored token names that profile.
    virtual QCoro::Task<bool> changeProfile(QUuid id) = 0;
};

} // namespace quenvia
