/*
 * Folds a missing call, a thrown exception and a refusal into one false, so callers need no try
 * block.
 */
#include "viewmodels/profiles/ProfileSwitch.h"

namespace quenvia {

QCoro::Task<bool> deliverProfileSwitch(ProfilesCalls::ChangeProfile changeProfile, QUuid profileId)
{
    if (!changeProfile)
        co_return false;
    try {
        co_return co_await changeProfile(profileId);
    } catch (...) {
        co_return false;
    }
}

} // namespace quenvia
