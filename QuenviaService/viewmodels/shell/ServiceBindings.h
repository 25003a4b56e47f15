#pragma once
#include "viewmodels/shell/RootLoader.h"
#include "viewmodels/shell/UserInfo.h"

#include <memory>

namespace quenvia {

// The shell's ties to the service library: the REST clients and the token
// store behind the start-up load and the profile switch.
std::shared_ptr<RootLoader> serviceRootLoader();
UserInfo::ProfileSwitcher serviceProfileSwitcher();

} // namespace quenvia
