#pragma once
#include "dto/channel/ChannelStreamDto.h"
#include "models/ChannelModel.h"
#include "models/EpgModel.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <QCoroTask>

#include <functional>
#include <vector>

namespace quenvia {

struct AppServices;

// The service and client calls the live player is built from. Each takes the player as the owner of
// its request (aborted when the player goes away) and throws ApiError on failure. from() gives the
// real ones over the services.
struct TVPlayerCalls
{
    // The channel list, cached for the run.
    std::function<QCoro::Task<std::vector<ChannelModelPtr>>(QObject *owner)> allChannels;
    // The neighbour of a channel in the list, wrapping round; none when the list is empty.
    std::function<QCoro::Task<ChannelModelPtr>(QObject *owner, QUuid from)> nextChannel;
    std::function<QCoro::Task<ChannelModelPtr>(QObject *owner, QUuid from)> previousChannel;
    // The stream of a channel, by its id's text form.
    std::function<QCoro::Task<ChannelStreamDto>(QObject *owner, QString channelId)> channelStream;
    // The programmes on air on the channels.
    std::function<QCoro::Task<std::vector<EpgModel>>(QObject *owner, std::vector<QUuid> channelIds)> onAir;

    static TVPlayerCalls from(const AppServices &services);
};

} // namespace quenvia
