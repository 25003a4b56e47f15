#pragma once
#include <QString>

namespace quenvia {

// One audio track of the loaded item, in the item's own order.
struct PlaybackAudioTrack
{
    int id = 0;        // the engine's own id of the track (stable while the item is loaded)
    QString language;  // two-letter code ("ru", "en"), empty when the item names none
    QString title;     // the item's name for the track, may be empty

    friend bool operator==(const PlaybackAudioTrack &, const PlaybackAudioTrack &) = default;
};

} // namespace quenvia
