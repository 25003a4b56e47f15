#pragma once
#include <QString>

namespace quenvia {

// Options that hold for one loaded item only.
struct PlaybackLoadOptions
{
    // The audio language to start with ("ru"); empty: the item's default track.
    QString preferredAudioLanguage;
    // A live stream has no end: reaching one means its playlist could not be read any more, and the
    // item fails.
    bool live = false;

    friend bool operator==(const PlaybackLoadOptions &, const PlaybackLoadOptions &) = default;
};

} // namespace quenvia
