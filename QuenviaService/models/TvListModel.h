#pragma once
#include "models/ChannelModel.h"

#include <vector>

namespace quenvia {

// What the TV tab shows: its channels, shared with the channel cache.
struct TvListModel
{
    std::vector<ChannelModelPtr> channels;
};

} // namespace quenvia
