#pragma once
#include "models/ChannelModel.h"
#include "models/EpgModel.h"

#include <memory>

namespace quenvia {

// A channel with its programme for a popular-channels list; shared, identified by the object itself.
class ChannelPopularModel
{
public:
    ChannelModelPtr channel;
    EpgModel epg;

    ChannelPopularModel(ChannelModelPtr channel, EpgModel epg) : channel(std::move(channel)), epg(std::move(epg)) {}

    ChannelPopularModel(const ChannelPopularModel &) = delete;
    ChannelPopularModel &operator=(const ChannelPopularModel &) = delete;

    // The same channel, whatever the programmes: their channels' ids are equal.
    static bool sameChannel(const ChannelPopularModel &a, const ChannelPopularModel &b)
    {
        return a.channel && b.channel && a.channel->id == b.channel->id;
    }
};

} // namespace quenvia
