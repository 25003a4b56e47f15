/*
 * Feeds the TV tab with channels and their current programmes. loadChannels() takes a new
 * generation and starts runLoad(), which fetches the list, asks for the programmes of those ids,
 * merges them and publishes through setState(). A later load or a reset() raises m_generation, and
 * the older coroutine then stops at its next check. setState() and setActive() both go through
 * updateTimer(), whose ticks call loadChannels() again.
 */
#include "viewmodels/tv/TVViewModel.h"

#include "api/EpgApiClient.h"
#include "services/AppServices.h"
#include "services/EpgService.h"

#include <QDebug>

#include <algorithm>

namespace quenvia {

TVViewModel::TVViewModel(QObject *parent) : TVViewModel(TVCalls::from(AppServices::current()), parent) {}

TVViewModel::TVViewModel(TVCalls calls, QObject *parent)
    : QObject(parent), m_calls(std::move(calls)), m_channels(new ChannelRowModel(this))
{
    m_timer.setInterval(m_calls.refreshInterval);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        qInfo().noquote() << "timer fired";
        loadChannels();
    });
}

void TVViewModel::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    updateTimer();
    Q_EMIT activeChanged();
}

void TVViewModel::loadChannels()
{
    // Only a load from idle shows as loading; a refresh keeps the loaded list up while it runs.
    if (m_state.isIdle())
        setState(ViewModelState<TvListModel>::loading());
    runLoad(this, ++m_generation);
}

void TVViewModel::reset()
{
    ++m_generation;
    setState(ViewModelState<TvListModel>::idle());
}

void TVViewModel::retry()
{
    // Only goes back to idle; the load itself needs a loadChannels() call.
    if (m_state.status() == ViewModelStatus::Failed)
        reset();
}

// Static with a guarded pointer, so that nothing reaches a destroyed view model after a wait; self
// is tested before its generation.
QCoro::Task<void> TVViewModel::runLoad(QPointer<TVViewModel> self, quint64 generation)
{
    const auto current = [&] { return self && self->m_generation == generation; };
    std::vector<ChannelModelPtr> channels;
    try {
        channels = co_await self->m_calls.allChannels(self.data());
    } catch (...) {
        if (!current())
            co_return;
        qInfo().noquote() << "Error when load channels";
        self->setState(ViewModelState<TvListModel>::failed(std::current_exception()));
        co_return;
    }
    if (!current())
        co_return;

    std::vector<QUuid> ids;
    for (const auto &channel : channels)
        ids.push_back(channel->id);
    try {
        // A failed programme request costs only the merge: the channels are still published as
        // loaded.
        const auto onAir = co_await EpgApiClient(self.data()).getOnAir(ids);
        if (!current())
            co_return;
        mergePrograms(channels, EpgService::toEpgModels(onAir, channels));
    } catch (...) {
        if (!current())
            co_return;
        qInfo().noquote() << "Error when load epg data";
    }
    self->setState(ViewModelState<TvListModel>::loaded(TvListModel{std::move(channels)}));
}

// Writes through the channel pointers; a channel without a match is cleared so that an ended
// programme does not linger.
void TVViewModel::mergePrograms(const std::vector<ChannelModelPtr> &channels, const std::vector<EpgModel> &programs)
{
    for (const auto &channel : channels) {
        const auto found = std::find_if(programs.begin(), programs.end(),
                                        [&](const EpgModel &program) { return program.channelId == channel->id; });
        if (found != programs.end())
            channel->currentProgram = *found;
        else
            channel->currentProgram.reset();
    }
}

void TVViewModel::setState(ViewModelState<TvListModel> state)
{
    m_state = std::move(state);
    // Without a list in the new state the old rows stay.
    if (const TvListModel *list = m_state.value())
        m_channels->setRows(list->channels);
    updateTimer();
    Q_EMIT stateChanged();
}

void TVViewModel::updateTimer()
{
    const bool run = m_active && m_state.status() == ViewModelStatus::Loaded;
    if (run && !m_timer.isActive())
        m_timer.start();
    else if (!run)
        m_timer.stop();
}

} // namespace quenvia
