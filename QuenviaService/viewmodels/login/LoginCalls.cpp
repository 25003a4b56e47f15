/*
 * Picks the clock, platform sign-in and sent codes from the app services, leaving pollInterval at
 * its default of 5000 ms.
 */
#include "viewmodels/login/LoginCalls.h"

#include "services/AppServices.h"

namespace quenvia {

LoginCalls LoginCalls::from(const AppServices &services)
{
    LoginCalls calls;
    calls.clock = services.clock;
    calls.signIn = services.signIn;
    calls.codes = services.loginCodes;
    return calls;
}

} // namespace quenvia
