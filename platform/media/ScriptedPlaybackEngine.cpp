/*
 * Stands in for a decoder by replaying scripted outcomes through the base class setters.
 * startLoad() picks a script entry and completeLoad() publishes it; startSeek() records a target
 * and landSeeks() applies it. Unless held, each second half runs from a zero timer and carries the
 * load generation, so a step that outlives its item does nothing. Loading, seeking and unloading
 * share one pending seek target, which is NaN when there is none.
 */
#include "platform/media/ScriptedPlaybackEngine.h"

#include <QTimer>

#include <cmath>

namespace quenvia {

ScriptedPlaybackEngine::ScriptedPlaybackEngine(QObject *parent)
    : PlaybackEngine(parent)
{
}

void ScriptedPlaybackEngine::setLoadScript(const QList<ScriptedLoad> &loads)
{
    // An empty script becomes one default load, because startLoad() indexes the list and needs at
    // least one entry.
    m_script = loads.isEmpty() ? QList<ScriptedLoad>{ScriptedLoad{}} : loads;
    m_nextScript = 0;
}

void ScriptedPlaybackEngine::startLoad(const QUrl &url, const PlaybackLoadOptions &options)
{
    m_addresses << url;
    m_lastOptions = options;
    // The index is clamped so the last entry repeats: with two entries, three loads take 0, 1 and
    // 1.
    m_current = m_script.at(std::min(m_nextScript, int(m_script.size()) - 1));
    ++m_nextScript;
    m_pendingSeek = std::numeric_limits<double>::quiet_NaN();
    if (m_current.held)
        return;
    const quint64 generation = loadGeneration();
    QTimer::singleShot(0, this, [this, generation] { completeLoad(generation); });
}

void ScriptedPlaybackEngine::finishLoad()
{
    if (itemStatus() == ItemStatus::loading)
        completeLoad(loadGeneration());
}

void ScriptedPlaybackEngine::completeLoad(quint64 generation)
{
    // The status check also drops the timer of a load that finishLoad() has already completed.
    if (generation != loadGeneration() || itemStatus() != ItemStatus::loading)
        return;
    if (m_current.fails) {
        setFailed(m_current.error);
        return;
    }
    setDuration(m_current.duration);
    setCurrentTime(0);
    // Without a language match the first track is selected. Tracks "en", "ru" with "ru" preferred
    // give 1.
    int selected = m_current.audioTracks.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_current.audioTracks.size(); ++i) {
        if (!m_lastOptions.preferredAudioLanguage.isEmpty()
            && m_current.audioTracks.at(i).language == m_lastOptions.preferredAudioLanguage) {
            selected = i;
            break;
        }
    }
    setAudioTracks(m_current.audioTracks, selected);
    setIndicatedBitrate(m_current.indicatedBitrate);
    setLoaded();
    // A seek requested during loading lands here, after setLoaded(), since landSeeks() refuses any
    // other status.
    if (!std::isnan(m_pendingSeek) && !m_holdSeeks)
        landSeeks(generation);
}

void ScriptedPlaybackEngine::unload()
{
    m_pendingSeek = std::numeric_limits<double>::quiet_NaN();
}

void ScriptedPlaybackEngine::setPlaying(bool playing)
{
    setPaused(!playing);
}

void ScriptedPlaybackEngine::startSeek(double seconds)
{
    // A newer seek replaces the target: 10 then 20 in one turn lands once at 20, and the second
    // timer finds NaN.
    m_pendingSeek = seconds;
    if (m_holdSeeks || itemStatus() != ItemStatus::loaded)
        return;
    const quint64 generation = loadGeneration();
    QTimer::singleShot(0, this, [this, generation] { landSeeks(generation); });
}

void ScriptedPlaybackEngine::setHoldSeeks(bool hold)
{
    m_holdSeeks = hold;
}

void ScriptedPlaybackEngine::releaseSeeks(bool landed)
{
    if (landed) {
        landSeeks(loadGeneration());
        return;
    }
    // Clearing the target keeps an already queued timer from landing the seek after it was
    // reported as failed.
    m_pendingSeek = std::numeric_limits<double>::quiet_NaN();
    finishSeeks(false);
}

void ScriptedPlaybackEngine::landSeeks(quint64 generation)
{
    if (generation != loadGeneration() || itemStatus() != ItemStatus::loaded || std::isnan(m_pendingSeek))
        return;
    double target = m_pendingSeek;
    // Only a known duration limits the target: 6000 in a 5400 second item lands at 5400.
    if (std::isfinite(duration()))
        target = std::min(target, duration());
    m_pendingSeek = std::numeric_limits<double>::quiet_NaN();
    setEndReached(false);
    setCurrentTime(target);
    finishSeeks(true);
}

void ScriptedPlaybackEngine::startAudioTrackSelection(int index, const PlaybackAudioTrack &)
{
    setSelectedAudioTrack(index);
}

void ScriptedPlaybackEngine::noteCommand(const QString &command)
{
    m_journal << command;
}

void ScriptedPlaybackEngine::setTime(double seconds)
{
    setCurrentTime(seconds);
}

void ScriptedPlaybackEngine::setItemDuration(double seconds)
{
    setDuration(seconds);
}

void ScriptedPlaybackEngine::failItem(const QString &error)
{
    setFailed(error);
}

void ScriptedPlaybackEngine::setTracks(const QList<PlaybackAudioTrack> &tracks, int selected)
{
    setAudioTracks(tracks, selected);
}

void ScriptedPlaybackEngine::setBitrate(double bitsPerSecond)
{
    setIndicatedBitrate(bitsPerSecond);
}

void ScriptedPlaybackEngine::reachEnd()
{
    // With an unknown duration the time stays where it was; only the paused and end flags change.
    if (!isLoaded())
        return;
    if (std::isfinite(duration()))
        setCurrentTime(duration());
    setPaused(true);
    setEndReached(true);
}

} // namespace quenvia
