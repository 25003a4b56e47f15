/*
 * Sends the playback position and the watched report while an asset plays, and a last position
 * when it ends. begin() sets the asset that both paths need; tick() awaits its calls on this
 * object, while leave() hands the save to LeavingSaves so that it does not depend on this object's
 * life. leave() also runs on quit and in the destructor, so it must bear being called again.
 */
#include "viewmodels/player/VODPlayerProgressReporter.h"

#include "viewmodels/player/LeavingSaves.h"
#include "viewmodels/player/VODPlayerRules.h"

#include <QCoreApplication>

#include <cmath>

namespace quenvia {

VODPlayerProgressReporter::VODPlayerProgressReporter(PlaybackEngine *engine, VODPlayerCalls::SaveBookmark saveBookmark,
                                                     VODPlayerCalls::SetWatched setWatched, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_saveBookmark(std::move(saveBookmark))
    , m_setWatched(std::move(setWatched))
{
    // The app's quit ends the event loop before the screens go: the position is saved while it still runs.
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &VODPlayerProgressReporter::leave);
}

VODPlayerProgressReporter::~VODPlayerProgressReporter()
{
    // A screen destroyed without stop() still keeps the position.
    leave();
}

void VODPlayerProgressReporter::begin(QUuid assetId, bool bookmarkReadFailed)
{
    m_assetId = assetId;
    m_bookmarkReadFailed = bookmarkReadFailed;
}

QCoro::Task<> VODPlayerProgressReporter::tick(double time, double duration)
{
    // The countdown comes first in the test, so it is ticked even when no asset is set.
    if (!m_countdown.tick() || !m_assetId)
        co_return;
    QPointer<VODPlayerProgressReporter> self(this);
    // Kept as a copy because begin() or leave() may change the asset during the awaits; both
    // reports must go under the same id.
    const QUuid id = *m_assetId;
    const auto position = VODPlayerRules::wholeSeconds(time);
    const auto total = VODPlayerRules::wholeSeconds(duration);
    const bool saves = !m_bookmarkReadFailed && position;
    const bool reportsWatched = VODPlayerRules::isMostlyWatched(time, duration) && total;
    if (!saves && !reportsWatched)
        co_return;
    // Set before the first await, as further ticks can arrive while the calls are open.
    m_countdown.setSaving(true);
    if (saves)
        co_await m_saveBookmark(this, id, *position);
    if (!self)
        co_return;
    if (reportsWatched)
        co_await m_setWatched(this, id, *total);
    if (!self)
        co_return;
    m_countdown.setSaving(false);
}

void VODPlayerProgressReporter::leave()
{
    if (!m_assetId || !m_engine)
        return;
    // The id is taken out before the remaining checks, so a stop followed by the destructor saves
    // once at most.
    const QUuid id = *std::exchange(m_assetId, std::nullopt);
    if (m_bookmarkReadFailed || !m_engine->hasItem())
        return;
    const double time = m_engine->currentTime();
    const auto position = VODPlayerRules::wholeSeconds(time);
    // The whole seconds are tested too: 0.4 s is a positive time but would be saved as 0.
    if (!std::isfinite(time) || time <= 0 || !position || *position <= 0)
        return;
    LeavingSaves::instance().save(m_saveBookmark, id, *position);
}

bool VODPlayerProgressReporter::drain(std::chrono::milliseconds bound)
{
    return LeavingSaves::instance().finish(bound);
}

} // namespace quenvia
