#pragma once

class QObject;

namespace quenvia {

class PlaybackEngine;

// The app's playback engine: libmpv rendering into a video item, trusting what the app's HTTPS
// connections trust (the system store plus the configured CA bundle) and reading the master playlist
// through the shared network session.
PlaybackEngine *createPlaybackEngine(QObject *parent = nullptr);

} // namespace quenvia
