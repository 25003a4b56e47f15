#pragma once

class QNetworkAccessManager;
class QObject;

namespace quenvia {

class PlaybackEngine;
class TlsTrust;

// The app's playback engine: libmpv rendering into a video item, trusting what the app's HTTPS
// connections trust (the system store plus the configured CA bundle) and reading the master playlist
// through the given network session.
PlaybackEngine *createPlaybackEngine(TlsTrust &trust, QNetworkAccessManager &network, QObject *parent = nullptr);

} // namespace quenvia
