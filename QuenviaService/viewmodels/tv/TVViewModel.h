#pragma once
#include "models/EpgModel.h"
#include "models/TvListModel.h"
#include "viewmodels/common/ChannelRowModel.h"
#include "viewmodels/common/ViewModelState.h"
#include "viewmodels/tv/TVCalls.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
#include <vector>

namespace quenvia {

// The TV tab's state: the live channels with the programme each has on air. While the tab is
// on screen with its list (`active` and loaded) the list is reloaded every minute (the calls'
// refresh interval); a reset
// (the tab was left) drops every load still under way.
class TVViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quenvia::ViewModelStatus::Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(quenvia::ChannelRowModel *channels READ channels CONSTANT)

public:
    // On the services the app runs on (AppServices::current()).
    explicit TVViewModel(QObject *parent = nullptr);
    explicit TVViewModel(TVCalls calls, QObject *parent = nullptr);

    const ViewModelState<TvListModel> &state() const { return m_state; }
    ViewModelStatus::Status status() const { return m_state.status(); }
    bool active() const { return m_active; }
    // The tab's screen is visible (or not); the refresh timer runs only while it is and the
    // list is loaded.
    void setActive(bool active);
    bool refreshing() const { return m_timer.isActive(); }
    ChannelRowModel *channels() const { return m_channels; }

    // Starts one load of the channels and their programmes on air.
    Q_INVOKABLE void loadChannels();
    // Back to idle: the next time the tab is shown it loads afresh.
    Q_INVOKABLE void reset();
    // The error view's retry.
    Q_INVOKABLE void retry();

    // Each channel takes the first programme of its id, or none.
    static void mergePrograms(const std::vector<ChannelModelPtr> &channels, const std::vector<EpgModel> &programs);

Q_SIGNALS:
    void stateChanged();
    void activeChanged();

private:
    static QCoro::Task<void> runLoad(QPointer<TVViewModel> self, quint64 generation);
    void setState(ViewModelState<TvListModel> state);
    void updateTimer();

    TVCalls m_calls;
    ViewModelState<TvListModel> m_state;
    bool m_active = false;
    QTimer m_timer;
    ChannelRowModel *m_channels;
    quint64 m_generation = 0;
};

} // namespace quenvia
