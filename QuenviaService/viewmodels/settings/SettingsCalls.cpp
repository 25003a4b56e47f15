/*
 * Takes a shared hold on the sign-in provider from the app's services.
 */
#include "viewmodels/settings/SettingsCalls.h"

#include "services/AppServices.h"

namespace quenvia {

SettingsCalls SettingsCalls::from(const AppServices &services)
{
    return {services.signIn};
}

} // namespace quenvia
