#pragma once
#include "platform/media/PlaybackEngine.h"

#include <QStringList>

#include <limits>

namespace quenvia {

// What one load() of the scripted engine turns into.
struct ScriptedLoad
{
    bool fails = false;
    QString error = QStringLiteral("The stream could not be opened"); // when it fails
    double duration = 5400;                  // NaN: not known (a live stream)
    QList<PlaybackAudioTrack> audioTracks{}; // the selection starts on the preferred language's track
    double indicatedBitrate = std::numeric_limits<double>::quiet_NaN();
    bool held = false; // stays loading until finishLoad()
};

// A substitute engine for tests: no decoder, no network. Each load() takes the next scripted outcome
// (the last one repeats) and reports it on the next turn of the event loop, or when finishLoad() is
// called for a held one. Seeks land on the next turn (or on finishSeeks() while seeks are held) and
// set the current time; a seek requested while loading lands after the load. Time only moves when the
// test sets it. Every command is written to the journal as it is called:
//   "load <address>", "play", "pause", "stop", "seek <seconds>", "audio <index>"
// (every call is written, also one that changes nothing; seconds in the shortest form, "12", "7.5").
class ScriptedPlaybackEngine : public PlaybackEngine
{
    Q_OBJECT

public:
    explicit ScriptedPlaybackEngine(QObject *parent = nullptr);

    void setLoadScript(const QList<ScriptedLoad> &loads);
    // Ends a held load the way its script says.
    void finishLoad();
    // While held, seeks wait for releaseSeeks(); false lets them fail (the time stays).
    void setHoldSeeks(bool hold);
    void releaseSeeks(bool landed = true);

    // Reports from the "decoder", as a real engine would make them.
    void setTime(double seconds);
    void setItemDuration(double seconds);
    void failItem(const QString &error);
    void setTracks(const QList<PlaybackAudioTrack> &tracks, int selected);
    void setBitrate(double bitsPerSecond);
    // Playback ran to the end: the time stays at the duration, the item stays, paused.
    void reachEnd();

    QStringList journal() const { return m_journal; }
    void clearJournal() { m_journal.clear(); }
    QList<QUrl> loadedAddresses() const { return m_addresses; }
    PlaybackLoadOptions lastLoadOptions() const { return m_lastOptions; }
    int loadCount() const { return int(m_addresses.size()); }

protected:
    void startLoad(const QUrl &url, const PlaybackLoadOptions &options) override;
    void unload() override;
    void setPlaying(bool playing) override;
    void startSeek(double seconds) override;
    void startAudioTrackSelection(int index, const PlaybackAudioTrack &track) override;
    void noteCommand(const QString &command) override;

private:
    void completeLoad(quint64 generation);
    void landSeeks(quint64 generation);

    QList<ScriptedLoad> m_script{ScriptedLoad{}};
    int m_nextScript = 0;
    ScriptedLoad m_current;
    bool m_holdSeeks = false;
    double m_pendingSeek = std::numeric_limits<double>::quiet_NaN();
    QStringList m_journal;
    QList<QUrl> m_addresses;
    PlaybackLoadOptions m_lastOptions;
};

} // namespace quenvia
