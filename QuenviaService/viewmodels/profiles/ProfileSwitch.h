#pragma once
#include "viewmodels/shell/UserInfo.h"

#include <QCoroTask>
#include <QUuid>

namespace quenvia {

// Asks the server to switch this device to the profile and waits for it:
// true only when the switch was taken (a throwing or missing switcher is a failure).
QCoro::Task<bool> deliverProfileSwitch(UserInfo::ProfileSwitcher switcher, QUuid profileId);

} // namespace quenvia
