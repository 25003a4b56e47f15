#include "viewmodels/player/TVPlayerCalls.h"

#include "api/ChannelApiClient.h"
#include "services/ChannelService.h"
#include "services/EpgService.h"

namespace quenvia {

TVPlayerCalls TVPlayerCalls::api()
{
    TVPlayerCalls calls;
    calls.allChannels = [](QObject *owner) { return ChannelService(owner).getAllChannels(); };
    calls.nextChannel = [](QObject *owner, QUuid from) { return ChannelService(owner).getNextChannel(from); };
    calls.previousChannel = [](QObject *owner, QUuid from) { return ChannelService(owner).getPreviousChannel(from); };
    calls.channelStream = [](QObject *owner, QString id) { return ChannelApiClient(owner).getChannelStream(id); };
    calls.onAir = [](QObject *owner, std::vector<QUuid> ids) { return EpgService(owner).getOnAir(std::move(ids)); };
    return calls;
}

} // namespace quenvia
