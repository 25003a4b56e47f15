/*
 * Binds the profile switch to the static AuthService call; nothing is taken from the services
 * passed in.
 */
#include "viewmodels/profiles/ProfilesCalls.h"

#include "services/AuthService.h"

namespace quenvia {

ProfilesCalls ProfilesCalls::from(const AppServices &)
{
    return {[](QUuid id) { return AuthService::changeProfile(id); }};
}

} // namespace quenvia
