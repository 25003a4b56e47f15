/*
 * Binds the TV tab's channel call to a ChannelService made per call on the services' captured
 * channel cache.
 */
#include "viewmodels/tv/TVCalls.h"

#include "services/AppServices.h"
#include "services/ChannelService.h"

namespace quenvia {

TVCalls TVCalls::from(const AppServices &services)
{
    TVCalls calls;
    calls.allChannels = [cache = services.channels](QObject *owner) {
        return ChannelService(cache, owner).getAllChannels();
    };
    return calls;
}

} // namespace quenvia
