/*
 * Wires each call of the live player to a service or client object created for that one call with
 * the player as its owner.
 */
#include "viewmodels/player/TVPlayerCalls.h"

#include "api/ChannelApiClient.h"
#include "services/AppServices.h"
#include "services/ChannelService.h"
#include "services/EpgService.h"

namespace quenvia {

TVPlayerCalls TVPlayerCalls::from(const AppServices &services)
{
    TVPlayerCalls calls;
    // Captured by value below, so the functions hold no reference to `services` and the three
    // channel calls work on the same cache.
    const auto cache = services.channels;
    calls.allChannels = [cache](QObject *owner) { return ChannelService(cache, owner).getAllChannels(); };
    calls.nextChannel = [cache](QObject *owner, QUuid from) { return ChannelService(cache, owner).getNextChannel(from); };
    calls.previousChannel = [cache](QObject *owner, QUuid from) {
        return ChannelService(cache, owner).getPreviousChannel(from);
    };
    calls.channelStream = [](QObject *owner, QString id) { return ChannelApiClient(owner).getChannelStream(id); };
    calls.onAir = [](QObject *owner, std::vector<QUuid> ids) { return EpgService(owner).getOnAir(std::move(ids)); };
    return calls;
}

} // namespace quenvia
