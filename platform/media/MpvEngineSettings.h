#pragma once
#include <QSslConfiguration>
#include <QString>

class QNetworkAccessManager;

namespace quenvia {

// How an MpvPlaybackEngine is set up. The app fills it from its own trust and network session.
struct MpvEngineSettings
{
    // PEM bundle of extra certificate authorities the decoder trusts (tls-ca-file); empty: the system store.
    QString caBundlePath;
    // "libmpv" renders into a video item (loads wait until one is attached); "null" decodes without one.
    QString videoOutput = QStringLiteral("libmpv");
    // Tried in order; "null" last keeps the audio tracks (and their languages) without a sound device.
    QString audioOutput = QStringLiteral("pipewire,pulse,alsa,null");
    int networkTimeoutSeconds = 60;
    // What the demuxer keeps read ahead and already played (for jumps back); the played part may also
    // take what the read-ahead leaves unused, so the cache stays within the sum, 48 MiB. mpv's own
    // 150 MiB + 50 MiB grew a live channel by some 265 MB, more than a box has to spare. 16 MiB back
    // still holds a 10 s jump at 12 Mbit/s.
    qint64 demuxerForwardBytes = 32 * 1024 * 1024;
    qint64 demuxerBackBytes = 16 * 1024 * 1024;
    // The master playlist (for the advertised bitrate) is read through this session with this trust;
    // none: the engine makes its own manager.
    QNetworkAccessManager *network = nullptr;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();

    // Decoding only, for tests and benchmarks.
    static MpvEngineSettings headless()
    {
        MpvEngineSettings settings;
        settings.videoOutput = QStringLiteral("null");
        settings.audioOutput = QStringLiteral("null");
        return settings;
    }
};

} // namespace quenvia
