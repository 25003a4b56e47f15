#include "viewmodels/profiles/ProfileSwitch.h"

namespace quenvia {

QCoro::Task<bool> deliverProfileSwitch(UserInfo::ProfileSwitcher switcher, QUuid profileId)
{
    if (!switcher)
        co_return false;
    try {
        co_return co_await switcher(profileId);
    } catch (...) {
        co_return false;
    }
}

} // namespace quenvia
