#pragma once
#include "models/ProfileModel.h"

namespace quenvia {

// A holder of one profile with a process-wide instance. Main thread only:
// the profile has no lock of its own.
class UserSettings
{
public:
    // An empty profile with a fresh id.
    UserSettings() = default;

    ProfileModel profile;

    // Made on first use, kept for the whole run.
    static UserSettings &shared();
    // Replaces the shared instance's profile with a copy of the given one.
    static void setProfile(const ProfileModel &profile);
};

} // namespace quenvia
