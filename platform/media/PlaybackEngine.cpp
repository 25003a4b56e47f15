/*
 * Holds the cached state of one playback item and passes requests on to hooks such as startLoad
 * and startSeek, whose implementation reports back through the setters. A setter signals only when
 * its value really changes. Callers of waitUntilLoaded and seek are parked on shared completions;
 * a load, a stop, a failure or the engine's end finishes them. Their coroutines are resumed
 * through a list of pending handles, from the event loop or, at application exit, from a post
 * routine.
 */
#include "platform/media/PlaybackEngine.h"

#include "platform/media/MediaAddress.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace quenvia {

namespace {

constexpr double notKnown = std::numeric_limits<double>::quiet_NaN();

// NaN equals NaN here: an unknown value that stays unknown is no change.
bool sameValue(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Resumptions posted and not run yet. The application drops posted events undelivered when it ends; the
// ones left then run from its post routine, so every waiting coroutine still finishes and frees its frame.
std::vector<std::coroutine_handle<>> &pendingResumptions()
{
    static std::vector<std::coroutine_handle<>> pending;
    return pending;
}

void resumeLeftOver()
{
    // A resumed coroutine may wait again; its resumption is then run here too.
    while (!pendingResumptions().empty()) {
        // The list is swapped out before the handles run, because a resumed coroutine may add to
        // it and would invalidate the iteration.
        const auto pending = std::exchange(pendingResumptions(), {});
        for (const auto handle : pending)
            handle.resume();
    }
}

} // namespace

void resumeLater(std::coroutine_handle<> handle)
{
    // The static initialiser registers the post routine once, on the first call, however many
    // resumptions follow.
    static const bool leftOverRun = [] {
        qAddPostRoutine(resumeLeftOver);
        return true;
    }();
    Q_UNUSED(leftOverRun);
    pendingResumptions().push_back(handle);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [handle] {
            // The list decides whether this call still has work: a handle missing from it was
            // already taken by resumeLeftOver, and must not be resumed a second time.
            auto &pending = pendingResumptions();
            const auto it = std::find(pending.begin(), pending.end(), handle);
            if (it == pending.end())
                return;
            pending.erase(it);
            handle.resume();
        },
        Qt::QueuedConnection);
}

PlaybackEngine::PlaybackEngine(QObject *parent)
    : QObject(parent)
    , m_currentTime(notKnown)
    , m_duration(notKnown)
    , m_indicatedBitrate(notKnown)
{
}

// Finishing a wait only posts its resumption, so the waiters run after this object is gone. They
// still find their result, as the completion is shared with the coroutine's own frame.
PlaybackEngine::~PlaybackEngine()
{
    endWaits(LoadOutcome::stopped);
    finishSeeks(false);
}

void PlaybackEngine::noteCommand(const QString &)
{
}

void PlaybackEngine::load(const QUrl &url, const PlaybackLoadOptions &options)
{
    noteCommand(QStringLiteral("load ") + url.toString());
    if (m_status != ItemStatus::none)
        unload();
    // The new number makes a time limit set for an earlier item recognisably stale.
    ++m_generation;
    endWaits(LoadOutcome::stopped);
    finishSeeks(false);
    clearItemState();
    // Must come before the address check, since setFailed ignores a report while the status is
    // none.
    m_status = ItemStatus::loading;
    m_live = options.live;
    if (!isMediaAddress(url)) {
        setFailed(QStringLiteral("Only http and https addresses can be played"));
        return;
    }
    Q_EMIT itemChanged();
    startLoad(url, options);
}

QCoro::Task<PlaybackEngine::LoadOutcome> PlaybackEngine::waitUntilLoaded(std::chrono::milliseconds bound)
{
    switch (m_status) {
    case ItemStatus::none:
        co_return LoadOutcome::stopped;
    case ItemStatus::loaded:
        co_return LoadOutcome::loaded;
    case ItemStatus::failed:
        co_return LoadOutcome::failed;
    case ItemStatus::loading:
        break;
    }
    auto wait = std::make_shared<PlaybackCompletion<LoadOutcome>>();
    m_loadWaits.push_back(wait);
    const quint64 generation = m_generation;
    // The timer is not cancelled when loading ends; the generation and status tell it that it came
    // too late. Each waiter sets its own limit, so the shortest one fails the item for all of
    // them. A bound of 1500 ms reads as "1.5 s" in the error.
    QTimer::singleShot(bound, this, [this, generation, bound] {
        if (generation != m_generation || m_status != ItemStatus::loading)
            return;
        unload();
        const auto seconds = std::chrono::duration_cast<std::chrono::duration<double>>(bound).count();
        setFailed(QStringLiteral("Playback did not start within %1 s").arg(seconds));
    });
    // Not touched after the wait: the engine may be gone by then.
    PlaybackCompletion<LoadOutcome>::Awaiter awaiter{wait};
    const LoadOutcome outcome = co_await awaiter;
    co_return outcome;
}

void PlaybackEngine::play()
{
    noteCommand(QStringLiteral("play"));
    if (m_status == ItemStatus::loading || m_status == ItemStatus::loaded)
        setPlaying(true);
}

void PlaybackEngine::pause()
{
    noteCommand(QStringLiteral("pause"));
    if (m_status == ItemStatus::loading || m_status == ItemStatus::loaded)
        setPlaying(false);
}

void PlaybackEngine::stop()
{
    noteCommand(QStringLiteral("stop"));
    if (m_status == ItemStatus::none)
        return;
    unload();
    ++m_generation;
    endWaits(LoadOutcome::stopped);
    finishSeeks(false);
    clearItemState();
    Q_EMIT itemChanged();
}

// Gives false at once for NaN, infinity or when no item is loading or loaded. Otherwise the result
// arrives with the next finishSeeks, which answers all seeks outstanding at that moment alike.
QCoro::Task<bool> PlaybackEngine::seek(double seconds)
{
    noteCommand(QStringLiteral("seek ") + QString::number(seconds, 'g', 12));
    if (!std::isfinite(seconds) || (m_status != ItemStatus::loading && m_status != ItemStatus::loaded))
        co_return false;
    auto wait = std::make_shared<PlaybackCompletion<bool>>();
    // Registered before startSeek, which may fail the seek within the call; a wait added
    // afterwards would miss that result and never end.
    m_seekWaits.push_back(wait);
    startSeek(std::max(0.0, seconds));
    PlaybackCompletion<bool>::Awaiter awaiter{wait};
    const bool landed = co_await awaiter;
    co_return landed;
}

void PlaybackEngine::selectAudioTrack(int index)
{
    noteCommand(QStringLiteral("audio ") + QString::number(index));
    if (m_status != ItemStatus::loaded || index < 0 || index >= m_audioTracks.size())
        return;
    startAudioTrackSelection(index, m_audioTracks.at(index));
}

// Only a loading item can become loaded, so a late report cannot revive one that has already
// failed, for example by its time limit.
void PlaybackEngine::setLoaded()
{
    if (m_status != ItemStatus::loading)
        return;
    m_status = ItemStatus::loaded;
    Q_EMIT itemChanged();
    endWaits(LoadOutcome::loaded);
}

// A failed item may fail again with a different text, which lets a more detailed reason replace
// the first. Repeating the same text emits nothing.
void PlaybackEngine::setFailed(const QString &error)
{
    // A report about an item that has gone already changes nothing.
    if (m_status == ItemStatus::none || (m_status == ItemStatus::failed && m_error == error))
        return;
    m_status = ItemStatus::failed;
    m_error = error;
    Q_EMIT itemChanged();
    endWaits(LoadOutcome::failed);
    finishSeeks(false);
}

void PlaybackEngine::setCurrentTime(double seconds)
{
    if (sameValue(m_currentTime, seconds))
        return;
    m_currentTime = seconds;
    Q_EMIT currentTimeChanged();
}

void PlaybackEngine::setDuration(double seconds)
{
    if (sameValue(m_duration, seconds))
        return;
    m_duration = seconds;
    Q_EMIT durationChanged();
}

void PlaybackEngine::setPaused(bool paused)
{
    if (m_paused == paused)
        return;
    m_paused = paused;
    Q_EMIT pausedChanged();
}

void PlaybackEngine::setEndReached(bool reached)
{
    // A loaded live item has no natural end, so reaching one counts as a failure and the end flag
    // stays unset.
    if (reached && m_live && m_status == ItemStatus::loaded) {
        setFailed(QStringLiteral("The live stream stopped: its playlist could not be read"));
        return;
    }
    if (m_endReached == reached)
        return;
    m_endReached = reached;
    Q_EMIT endReachedChanged();
}

void PlaybackEngine::setAudioTracks(const QList<PlaybackAudioTrack> &tracks, int selected)
{
    // An index outside the list means no selection: with two tracks, 2 becomes -1. List and
    // selection are then compared together, so a change of both gives one signal.
    if (selected < -1 || selected >= tracks.size())
        selected = -1;
    if (m_audioTracks == tracks && m_selectedAudioTrack == selected)
        return;
    m_audioTracks = tracks;
    m_selectedAudioTrack = selected;
    Q_EMIT audioTracksChanged();
}

void PlaybackEngine::setSelectedAudioTrack(int index)
{
    setAudioTracks(m_audioTracks, index);
}

void PlaybackEngine::setIndicatedBitrate(double bitsPerSecond)
{
    if (sameValue(m_indicatedBitrate, bitsPerSecond))
        return;
    m_indicatedBitrate = bitsPerSecond;
    Q_EMIT indicatedBitrateChanged();
}

void PlaybackEngine::finishSeeks(bool landed)
{
    // Waits are moved out first, so a seek begun later joins a fresh list and is not finished by
    // this result.
    auto waits = std::move(m_seekWaits);
    m_seekWaits.clear();
    for (const auto &wait : waits)
        wait->finish(landed);
}

// Values go back through their setters, so only those that differ are signalled. Status and error
// change silently; load and stop emit itemChanged themselves, or load does so through setFailed.
void PlaybackEngine::clearItemState()
{
    m_status = ItemStatus::none;
    m_error.clear();
    setCurrentTime(notKnown);
    setDuration(notKnown);
    setPaused(true);
    setEndReached(false);
    setAudioTracks({}, -1);
    setIndicatedBitrate(notKnown);
}

// All callers waiting on the same load get the same outcome, and with none waiting this does
// nothing. The status is already updated when setLoaded or setFailed calls it.
void PlaybackEngine::endWaits(LoadOutcome outcome)
{
    auto waits = std::move(m_loadWaits);
    m_loadWaits.clear();
    for (const auto &wait : waits)
        wait->finish(outcome);
}

} // namespace quenvia
