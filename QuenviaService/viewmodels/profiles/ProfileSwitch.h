#pragma once
#include "viewmodels/profiles/ProfilesCalls.h"

#include <QCoroTask>
#include <QUuid>

namespace quenvia {

// Asks the server to switch this device to the profile and waits for it:
// true only when the switch was taken (a throwing or missing call is a failure).
QCoro::Task<bool> deliverProfileSwitch(ProfilesCalls::ChangeProfile changeProfile, QUuid profileId);

} // namespace quenvia
