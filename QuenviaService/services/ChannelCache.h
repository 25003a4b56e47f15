#pragma once
#include "models/ChannelGenreModel.h"
#include "models/ChannelModel.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <vector>

namespace quenvia {

// The channel and genre lists of a run, by key. Keys of one kind never answer
// for the other: a list of the other kind under a key is a miss.
class ChannelCache
{
public:
    QMutex mutex;
    QHash<QString, std::vector<ChannelModelPtr>> channels;
    QHash<QString, std::vector<ChannelGenreModelPtr>> genres;
};

} // namespace quenvia
