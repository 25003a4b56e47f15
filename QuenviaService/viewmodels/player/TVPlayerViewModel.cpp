/*
 * Plays one live channel at a time and keeps the texts and counters its screen shows. start() and
 * switchChannel() publish a channel, then run loadStream() and loadCurrentProgram() side by side.
 * Both, like stop(), raise m_generation; a coroutine that resumes under an older number drops its
 * result. tick() drives everything timed: the programme bar, the inactivity stop, notices, reloads
 * and the stall watch. A lost stream passes through streamLost(), failStream() and
 * scheduleReload(), until tick() calls loadStream() again.
 */
#include "viewmodels/player/TVPlayerViewModel.h"

#include "constants/PlayerConst.h"
#include "dto/channel/ChannelStreamDto.h"
#include "extensions/DateExtensions.h"
#include "helpers/ImageHelper.h"
#include "helpers/PlayerItemHelper.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace quenvia {

namespace {

const QString playbackError = QStringLiteral("Ошибка воспроизведения. Попробуйте позже");

// The standard text form of an id in requests and log lines: 8-4-4-4-12, upper case.
QString idText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Stands in m_item until the first channel is published, so m_item is never null and its id can be
// read without a check. The random id matches no listed channel.
ChannelModelPtr placeholderChannel()
{
    return std::make_shared<ChannelModel>(QUuid::createUuid(), QString(), std::nullopt, std::nullopt, std::nullopt,
                                          QString(), false);
}

} // namespace

TVPlayerViewModel::TVPlayerViewModel(PlaybackEngine *engine, TVPlayerCalls calls, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_calls(std::move(calls))
    , m_item(placeholderChannel())
    , m_nonActiveWatchTime(PlayerConst::maxNonActiveWatchTime)
{
    // An engine that has no parent is adopted and dies with this object; one with a parent stays
    // with its owner.
    if (m_engine && !m_engine->parent())
        m_engine->setParent(this);
    if (m_engine)
        // Queued: the engine is not stopped from inside its own report.
        connect(m_engine, &PlaybackEngine::itemChanged, this, &TVPlayerViewModel::checkStream, Qt::QueuedConnection);
}

TVPlayerViewModel::~TVPlayerViewModel()
{
    ++m_generation;
}

QCoro::Task<> TVPlayerViewModel::start(QUuid channelId)
{
    // Raised before the wait, so answers for an earlier channel are already outdated when they
    // arrive.
    const quint64 generation = ++m_generation;
    // A reload still counting down belongs to the old attempt and must not fire during this one.
    endReloads();
    QPointer<TVPlayerViewModel> self(this);
    std::vector<ChannelModelPtr> channels;
    try {
        channels = co_await m_calls.allChannels(this);
    } catch (const std::exception &) {
        if (!self)
            co_return;
        qInfo().noquote() << QStringLiteral("Error when load channel data Id = ") + idText(channelId);
        co_return;
    }
    if (!self || generation != m_generation)
        co_return;
    const auto found = std::find_if(channels.begin(), channels.end(),
                                    [&](const ChannelModelPtr &channel) { return channel && channel->id == channelId; });
    // Not in the list: nothing to play; the old channel (if any) stays as it was.
    if (found == channels.end()) {
        qInfo().noquote() << QStringLiteral("Channel is not in the channel list Id = ") + idText(channelId);
        co_return;
    }
    publishItem(*found);
    // Neither task is awaited: a slow or failed programme request does not hold up the picture.
    loadStream();
    loadCurrentProgram();
}

QCoro::Task<> TVPlayerViewModel::loadStream()
{
    // Read, not raised: a reload started by tick() belongs to the channel already chosen, and a
    // later switch or stop ends it.
    const quint64 generation = m_generation;
    QPointer<TVPlayerViewModel> self(this);
    // Shared by failed requests and failed loads, so mixing the two does not lengthen the series.
    int attempt = 0;
    while (true) {
        const QUuid channelId = m_item->id;
        ChannelStreamDto answer;
        try {
            answer = co_await m_calls.channelStream(this, idText(channelId));
        } catch (const std::exception &) {
            if (!self || generation != m_generation)
                co_return;
            qInfo().noquote() << "Error when load channel stream";
            // Failed requests at attempt 0, 1 and 2 are repeated at once; a fourth, at attempt 3,
            // gives up and leaves the next try to the reload countdown.
            if (attempt > 2) {
                // A black screen would say nothing: the old channel stops and the screen says why.
                m_streamPlaying = false;
                m_engine->stop();
                failStream();
                co_return;
            }
            ++attempt;
            continue;
        }
        if (!self || generation != m_generation)
            co_return;
        if (!answer.url) {
            // The channel cannot be played here (a subscription channel, say): one that plays goes on
            // playing under the service's word; without one the word stays.
            const bool hasText = answer.error && !answer.error->message.isEmpty();
            const QString message = hasText ? answer.error->message : playbackError;
            // After a swipe the former channel is still playing here, since switchChannel() does
            // not stop the engine. Its picture can therefore go on under the notice.
            if (m_streamPlaying && m_engine->isLoaded()) {
                showNotice(message);
            } else {
                m_engine->stop();
                // A refusal is not retried by itself: with no reload pending, the next request
                // needs a new start() or a swipe.
                endReloads();
                setErrorMessage(message);
            }
            co_return;
        }
        const auto address = PlayerItemHelper::streamURL(*answer.url);
        if (!address) {
            m_streamPlaying = false;
            m_engine->stop();
            endReloads();
            setErrorMessage(playbackError);
            co_return;
        }
        // Lowered before the load, so checkStream() ignores failures during it; the outcome below
        // handles those, and one failure is not counted twice.
        m_streamPlaying = false;
        PlaybackLoadOptions options;
        options.live = true;
        m_engine->load(*address, options);
        m_engine->play();
        // Watched apart from `self`, because an engine with another parent can be destroyed during
        // the wait while this object lives on.
        QPointer<PlaybackEngine> engine(m_engine);
        const auto outcome = co_await m_engine->waitUntilLoaded(loadBound);
        if (!self || !engine || generation != m_generation)
            co_return;
        if (outcome == PlaybackEngine::LoadOutcome::loaded) {
            m_streamPlaying = true;
            // The stall watch starts afresh: the position right after a load is only a baseline,
            // and standing still counts once it has moved.
            m_stillTicks = 0;
            m_lastTime = m_engine->currentTime();
            m_timeMoved = false;
            // A stream that loaded earns the shortest pause again should it be lost later.
            m_reloadPause = 0;
            m_reloadIn.reset();
            m_noticeLeft = 0;
            setErrorMessage(QString());
            // It may have failed already, before this resumed.
            checkStream();
            co_return;
        }
        // Someone stopped the engine on purpose, so there is neither a retry nor an error text.
        if (outcome == PlaybackEngine::LoadOutcome::stopped)
            co_return;
        qInfo().noquote() << QStringLiteral("playNext. AVPlayer current item error: ") + m_engine->itemError();
        // A failed load at attempt 0 or 1 asks the service for the stream again; at 2 it gives up.
        // Two failed requests followed by one failed load also end here, as the counter then
        // stands at 2.
        if (attempt >= 2) {
            failStream();
            co_return;
        }
        ++attempt;
    }
}

void TVPlayerViewModel::checkStream()
{
    // The queued signal may arrive after a stop or during a new load; m_streamPlaying is false
    // then and the report is ignored.
    if (m_streamPlaying && m_engine && m_engine->itemStatus() == PlaybackEngine::ItemStatus::failed)
        streamLost(m_engine->itemError());
}

void TVPlayerViewModel::streamLost(const QString &reason)
{
    // Lowered first, so a further failure report finds nothing to do and does not double the
    // reload pause again.
    m_streamPlaying = false;
    qInfo().noquote() << QStringLiteral("Live stream lost: ") + reason;
    // No frozen picture: the error text stands on the background until the stream is back.
    m_engine->stop();
    failStream();
}

void TVPlayerViewModel::failStream()
{
    // The countdown of an earlier notice must not run on under this lasting error text.
    m_noticeLeft = 0;
    setErrorMessage(playbackError);
    scheduleReload();
}

void TVPlayerViewModel::scheduleReload()
{
    // The pause doubles with each failure in a row up to its limit: p, 2p, 4p and so on. It is
    // kept apart from m_reloadIn, which is used up by the countdown.
    m_reloadPause = m_reloadPause == 0 ? firstReloadPause : std::min(2 * m_reloadPause, longestReloadPause);
    m_reloadIn = m_reloadPause;
}

void TVPlayerViewModel::endReloads()
{
    m_reloadPause = 0;
    m_reloadIn.reset();
}

void TVPlayerViewModel::showNotice(const QString &message)
{
    // tick() counts this down and then blanks the text if a stream is playing.
    m_noticeLeft = noticeTicks;
    setErrorMessage(message);
}

void TVPlayerViewModel::watchForStall()
{
    // A pause or an unloaded item is no stall, and ticks counted before it must not add to those
    // after it.
    if (!m_streamPlaying || !m_engine->isLoaded() || m_engine->isPaused()) {
        m_stillTicks = 0;
        return;
    }
    const double time = m_engine->currentTime();
    // A time the engine does not know says nothing about a stall, nor does one that has not moved yet
    // since the load.
    if (!std::isfinite(time) || time != m_lastTime) {
        // Both times must be finite to prove movement. From NaN to 12.0 proves nothing; from 12.0
        // to 13.0 does, and from then on a repeated 13.0 counts as standing still.
        m_timeMoved = m_timeMoved || (std::isfinite(time) && std::isfinite(m_lastTime));
        m_lastTime = time;
        m_stillTicks = 0;
        return;
    }
    if (!m_timeMoved)
        return;
    if (++m_stillTicks >= stallTicks)
        streamLost(QStringLiteral("the picture stood still for %1 s").arg(stallTicks));
}

QCoro::Task<> TVPlayerViewModel::loadCurrentProgram()
{
    const quint64 generation = m_generation;
    QPointer<TVPlayerViewModel> self(this);
    // Built before the co_await: g++ 12 fails on a braced list inside it.
    std::vector<QUuid> ids;
    // Read before any suspension, so the request names the channel that was current when the call
    // was made.
    ids.push_back(m_item->id);
    std::vector<EpgModel> programs;
    try {
        programs = co_await m_calls.onAir(this, ids);
    } catch (const std::exception &) {
        if (!self || generation != m_generation)
            co_return;
        qInfo().noquote() << QStringLiteral("Error when load current program for channel Id = ") + idText(m_item->id)
                + QStringLiteral(", Title = ") + m_item->title;
        co_return;
    }
    if (!self || generation != m_generation)
        co_return;
    // An empty answer clears the programme: the bar never shows another channel's.
    setCurrentProgram(programs.empty() ? std::nullopt : std::optional<EpgModel>(programs.front()));
}

QCoro::Task<> TVPlayerViewModel::switchChannel(double velocity)
{
    // Of two quick swipes only the later one may publish. Both start from the channel published
    // last, because m_item changes only once an answer is in.
    const quint64 generation = ++m_generation;
    endReloads();
    QPointer<TVPlayerViewModel> self(this);
    const QUuid from = m_item->id;
    // Zero counts as backwards.
    if (velocity > 0)
        co_await nextChannel(from, generation);
    else
        co_await previousChannel(from, generation);
    if (!self || generation != m_generation)
        co_return;
    // Reached also when no neighbour was found: m_item is then unchanged and its own stream is
    // loaded again, which makes up for the reload cancelled above.
    loadStream();
    loadCurrentProgram();
}

QCoro::Task<> TVPlayerViewModel::nextChannel(QUuid from, quint64 generation)
{
    QPointer<TVPlayerViewModel> self(this);
    ChannelModelPtr channel;
    try {
        channel = co_await m_calls.nextChannel(this, from);
    } catch (const std::exception &) {
        if (self && generation == m_generation)
            qInfo().noquote() << QStringLiteral("Error when find next channel CurrentChannelId = ") + idText(from);
        co_return;
    }
    // An empty answer keeps the present channel, which preserves the rule that m_item is never
    // null.
    if (self && generation == m_generation && channel)
        publishItem(channel);
}

QCoro::Task<> TVPlayerViewModel::previousChannel(QUuid from, quint64 generation)
{
    QPointer<TVPlayerViewModel> self(this);
    ChannelModelPtr channel;
    try {
        channel = co_await m_calls.previousChannel(this, from);
    } catch (const std::exception &) {
        if (self && generation == m_generation)
            qInfo().noquote() << QStringLiteral("Error when find previous channel CurrentChannelId = ") + idText(from);
        co_return;
    }
    if (self && generation == m_generation && channel)
        publishItem(channel);
}

void TVPlayerViewModel::stop()
{
    // Without this, a stream answer still on its way would load and play after the stop.
    ++m_generation;
    endReloads();
    m_streamPlaying = false;
    if (m_engine)
        m_engine->stop();
}

void TVPlayerViewModel::appear(const QString &channelId)
{
    const QUuid id = QUuid::fromString(channelId);
    // Text that is not an id parses to a null id: nothing is started, yet the programme bar is
    // still shown.
    if (!id.isNull())
        start(id);
    m_showProgramBarTime = programBarTicks;
    refreshProgramProgress();
    Q_EMIT countersChanged();
}

void TVPlayerViewModel::disappear()
{
    stop();
}

void TVPlayerViewModel::tick()
{
    // Counts 3, 2, 1 and then becomes empty; zero is never stored, so having a value means the bar
    // is visible.
    if (m_showProgramBarTime)
        m_showProgramBarTime = *m_showProgramBarTime >= 2 ? std::optional(*m_showProgramBarTime - 1) : std::nullopt;
    bool stoppedNow = false;
    if (m_nonActiveWatchTime) {
        m_nonActiveWatchTime = *m_nonActiveWatchTime >= 2 ? std::optional(*m_nonActiveWatchTime - 1) : std::nullopt;
        // True only on the tick that uses up the last count, so inactivityStopped() is emitted
        // once per stop.
        stoppedNow = !m_nonActiveWatchTime;
    }
    refreshProgramProgress();
    Q_EMIT countersChanged();
    if (stoppedNow) {
        stop();
        Q_EMIT inactivityStopped();
        // The steps below must not run after the stop.
        return;
    }
    // Without a playing stream the text on screen is an error that has to stay, so the end of a
    // notice leaves it alone.
    if (m_noticeLeft > 0 && --m_noticeLeft == 0 && m_streamPlaying)
        setErrorMessage(QString());
    if (m_reloadIn && --*m_reloadIn <= 0) {
        // Cleared before loadStream(), which may schedule a new reload that clearing afterwards
        // would wipe out.
        m_reloadIn.reset();
        loadStream();
    }
    // After the countdown: a stall found now waits its whole pause.
    watchForStall();
}

void TVPlayerViewModel::swipe(double velocity)
{
    // After an inactivity stop a swipe neither changes the channel nor restarts the counters;
    // continueWatching() does the restart.
    if (isStoppedForInactivity())
        return;
    switchChannel(velocity);
    restartCounters();
}

void TVPlayerViewModel::continueWatching()
{
    // The channel watched when playback stopped, which a swipe may have changed since the route's.
    start(m_item->id);
    restartCounters();
}

void TVPlayerViewModel::restartCounters()
{
    m_showProgramBarTime = programBarTicks;
    // A swipe or continueWatching() counts as activity and grants the full watch time again.
    m_nonActiveWatchTime = PlayerConst::maxNonActiveWatchTime;
    refreshProgramProgress();
    Q_EMIT countersChanged();
}

void TVPlayerViewModel::publishItem(const ChannelModelPtr &channel)
{
    m_item = channel;
    Q_EMIT itemChanged();
}

void TVPlayerViewModel::setCurrentProgram(std::optional<EpgModel> program)
{
    m_currentProgram = std::move(program);
    // Refreshed before programChanged() goes out, so a listener reads the progress of the new
    // programme and not of the last one.
    refreshProgramProgress();
    Q_EMIT programChanged();
    Q_EMIT countersChanged();
}

void TVPlayerViewModel::setErrorMessage(const QString &message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}

void TVPlayerViewModel::refreshProgramProgress()
{
    // Without a programme the progress falls back to 0.
    const double progress = m_currentProgram
        ? elapsedFraction(m_currentProgram->startDate, m_currentProgram->endDate,
                          DateExtensions::reformatted(QDateTime::currentDateTimeUtc()))
        : 0;
    if (progress == m_programProgress)
        return;
    m_programProgress = progress;
    Q_EMIT programProgressChanged();
}

double TVPlayerViewModel::elapsedFraction(const QDateTime &start, const QDateTime &end, const QDateTime &now)
{
    if (!start.isValid() || !end.isValid() || !now.isValid())
        return 0;
    // A programme of 3600 s that began 900 s ago gives 0.25. One not yet begun has a negative
    // fraction and is clamped to 0, and one that has ended stays at 1.
    const float elapsed = float(start.secsTo(now));
    const float length = float(start.secsTo(end));
    const double fraction = double(elapsed / length);
    // Equal start and end divide by zero, and an end before the start gives a negative length;
    // both count as no progress.
    if (!std::isfinite(fraction) || length <= 0)
        return 0;
    return std::clamp(fraction, 0.0, 1.0);
}

QString TVPlayerViewModel::channelIdText() const
{
    return m_item->id.toString(QUuid::WithoutBraces);
}

QUrl TVPlayerViewModel::logoUrl() const
{
    const auto logo = ImageHelper::bestImage(m_item->images3x1, 355, 112, ImageFormatDto::jpg);
    // A channel without a suitable image yields an empty URL.
    return logo ? logo->url : QUrl();
}

QString TVPlayerViewModel::programTitle() const
{
    return m_currentProgram ? m_currentProgram->title : QString();
}

QString TVPlayerViewModel::programTimeRange() const
{
    // No programme means empty text, not a lone dash.
    if (!m_currentProgram)
        return {};
    return DateExtensions::timeString(m_currentProgram->startDate) + QStringLiteral(" - ")
        + DateExtensions::timeString(m_currentProgram->endDate);
}

} // namespace quenvia
