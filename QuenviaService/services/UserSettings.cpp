/*
 * Keeps the shared instance in a function-local static, built on first call.
 */
#include "services/UserSettings.h"

namespace quenvia {

UserSettings &UserSettings::shared()
{
    static UserSettings instance;
    return instance;
}

void UserSettings::setProfile(const ProfileModel &profile)
{
    shared().profile = profile;
}

} // namespace quenvia
