#pragma once
#include "platform/media/PlaybackEngine.h"
#include "viewmodels/player/BookmarkCountdown.h"
#include "viewmodels/player/VODPlayerCalls.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <QCoroTask>

#include <chrono>
#include <optional>

namespace quenvia {

// Reports how far the on-demand player has played, from the engine's own time: the bookmark save
// every 61 valid ticks with the watched report once more than half is played, and the save when a
// playback ends (Back, stop, the end, the next episode, the app's quit). Leaving saves outlive the
// player, are sent again when they get no answer, and are drained when the app quits. Main thread only.
class VODPlayerProgressReporter : public QObject
{
    Q_OBJECT

public:
    VODPlayerProgressReporter(PlaybackEngine *engine, VODPlayerCalls::SaveBookmark saveBookmark,
                              VODPlayerCalls::SetWatched setWatched, QObject *parent = nullptr);
    ~VODPlayerProgressReporter() override;

    // A playback of the asset has started. After a failed bookmark read its position is never saved
    // (the bookmark there is not overwritten); the watched report still goes.
    void begin(QUuid assetId, bool bookmarkReadFailed);
    // A valid tick at `time` of `duration` (both finite and positive): counts down, and saves and
    // reports when due. A save still on its way is not started again.
    QCoro::Task<> tick(double time, double duration);
    // The playback ends: the engine's position is saved once, when it is a finite positive time.
    void leave();

    bool isReporting() const { return m_assetId.has_value(); }
    int countdown() const { return m_countdown.remaining(); }
    bool bookmarkReadFailed() const { return m_bookmarkReadFailed; }

    // Runs the event loop until every leaving save has its answer (repeats go at once), at most for
    // `bound`; for the app's quit, once its event loop has ended. False when some are still open.
    static bool drain(std::chrono::milliseconds bound);

private:
    QPointer<PlaybackEngine> m_engine;
    VODPlayerCalls::SaveBookmark m_saveBookmark;
    VODPlayerCalls::SetWatched m_setWatched;
    BookmarkCountdown m_countdown;
    // The asset the engine's item belongs to, while it plays; saves go under this id.
    std::optional<QUuid> m_assetId;
    bool m_bookmarkReadFailed = false;
};

} // namespace quenvia
