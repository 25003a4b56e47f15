#pragma once
#include "models/ChannelModel.h"
#include "models/EpgModel.h"
#include "platform/media/PlaybackEngine.h"
#include "viewmodels/player/TVPlayerCalls.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QUuid>

#include <QCoroTask>

#include <chrono>
#include <optional>

namespace quenvia {

// The live channel player: finds the channel in the shared channel list, asks for its stream, plays
// the live playlist on one engine, fetches the programme on air, moves to the neighbouring channel on a
// swipe (or Left/Right), and holds the screen's counters: the programme bar's ticks and the inactivity
// stop. The screen's one-second clock calls tick(). Main thread only.
//
// Every start, switch and stop moves the generation on: an answer (channel list, stream, programme)
// that arrives for an older one changes nothing, so after quick swipes only the channel now shown
// plays, and nothing plays after stop(). The engine is owned when it has no parent.
//
// A live stream that fails, ends or stands still while it plays, and a channel whose stream cannot be
// had, shows the error text and is loaded again by the clock after a pause that grows (1, 2, 4 ... 30
// ticks) until it plays; a switch, a new start and stop() end the repeats.
class TVPlayerViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quenvia::PlaybackEngine *engine READ engine CONSTANT)
    // The channel being played (the placeholder until the first lookup).
    Q_PROPERTY(QString channelId READ channelIdText NOTIFY itemChanged)
    Q_PROPERTY(QString channelTitle READ channelTitle NOTIFY itemChanged)
    // The channel's 3:1 logo for the programme bar; empty when it has none (the title stands in).
    Q_PROPERTY(QUrl logoUrl READ logoUrl NOTIFY itemChanged)
    // The programme on air, as last fetched for the channel shown.
    Q_PROPERTY(bool hasProgram READ hasProgram NOTIFY programChanged)
    Q_PROPERTY(QString programTitle READ programTitle NOTIFY programChanged)
    Q_PROPERTY(QString programTimeRange READ programTimeRange NOTIFY programChanged)
    // Elapsed fraction of the programme, 0...1, as of the last tick.
    Q_PROPERTY(double programProgress READ programProgress NOTIFY programProgressChanged)
    // What the screen shows instead of the video when the channel cannot be played.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    // The screen's counters.
    Q_PROPERTY(bool isProgramBarShown READ isProgramBarShown NOTIFY countersChanged)
    Q_PROPERTY(bool isStoppedForInactivity READ isStoppedForInactivity NOTIFY countersChanged)

public:
    static constexpr int programBarTicks = 10;
    // The pause before the first reload of a lost stream, and the longest one, in ticks.
    static constexpr int firstReloadPause = 1;
    static constexpr int longestReloadPause = 30;
    // Ticks a playing stream's time may stand still before it counts as lost.
    static constexpr int stallTicks = 6;
    // Ticks a message stays over a channel that goes on playing.
    static constexpr int noticeTicks = 5;
    // The bound on one load of the live playlist.
    static constexpr std::chrono::milliseconds loadBound{20000};

    // The player on the given engine (parented to the player when it has no parent) and calls.
    TVPlayerViewModel(PlaybackEngine *engine, TVPlayerCalls calls, QObject *parent = nullptr);
    ~TVPlayerViewModel() override;

    // Looks the channel up in the list, publishes it, then loads its stream and programme.
    QCoro::Task<> start(QUuid channelId);
    // Requests the stream of the channel shown and plays it; bounded attempts.
    QCoro::Task<> loadStream();
    QCoro::Task<> loadCurrentProgram();
    // Velocity above 0: the next channel, else the previous one (wrapping round the list).
    QCoro::Task<> switchChannel(double velocity);
    // Pauses and removes the item; whatever is still on its way plays nothing.
    Q_INVOKABLE void stop();

    // The screen.
    // Shown: starts the route's channel and shows the bar for 10 ticks.
    Q_INVOKABLE void appear(const QString &channelId);
    // No longer shown.
    Q_INVOKABLE void disappear();
    // The one-second clock.
    Q_INVOKABLE void tick();
    // An accepted swipe (or Left/Right, a channel key): ignored while stopped for inactivity.
    Q_INVOKABLE void swipe(double velocity);
    // "Продолжить смотреть": restarts the channel being watched.
    Q_INVOKABLE void continueWatching();

    PlaybackEngine *engine() const { return m_engine; }
    const ChannelModelPtr &item() const { return m_item; }
    const std::optional<EpgModel> &currentProgram() const { return m_currentProgram; }
    QString channelIdText() const;
    QString channelTitle() const { return m_item->title; }
    QUrl logoUrl() const;
    bool hasProgram() const { return m_currentProgram.has_value(); }
    QString programTitle() const;
    QString programTimeRange() const;
    double programProgress() const { return m_programProgress; }
    QString errorMessage() const { return m_errorMessage; }
    std::optional<int> showProgramBarTime() const { return m_showProgramBarTime; }
    std::optional<int> nonActiveWatchTime() const { return m_nonActiveWatchTime; }
    bool isProgramBarShown() const { return m_showProgramBarTime.has_value() && hasProgram(); }
    bool isStoppedForInactivity() const { return !m_nonActiveWatchTime.has_value(); }
    // A stream this player loaded plays (it may still stand still).
    bool isStreamPlaying() const { return m_streamPlaying; }
    // Ticks left to the next reload of a lost stream; none when none is due.
    std::optional<int> reloadIn() const { return m_reloadIn; }

    // The elapsed fraction of a programme at now, held to 0...1 (0 when it has no length).
    static double elapsedFraction(const QDateTime &start, const QDateTime &end, const QDateTime &now);

Q_SIGNALS:
    void itemChanged();
    void programChanged();
    void programProgressChanged();
    void errorMessageChanged();
    void countersChanged();
    // The inactivity stop came: the screen moves the focus to its continue button.
    void inactivityStopped();

private:
    QCoro::Task<> nextChannel(QUuid from, quint64 generation);
    QCoro::Task<> previousChannel(QUuid from, quint64 generation);
    void publishItem(const ChannelModelPtr &channel);
    void setCurrentProgram(std::optional<EpgModel> program);
    void setErrorMessage(const QString &message);
    void refreshProgramProgress();
    void restartCounters();
    // The engine's report about the stream that plays.
    void checkStream();
    void streamLost(const QString &reason);
    // The stream could not be had: the error text, and a reload after the next, longer pause.
    void failStream();
    void scheduleReload();
    void endReloads();
    // A message over the picture that goes on playing, for a few ticks.
    void showNotice(const QString &message);
    void watchForStall();

    QPointer<PlaybackEngine> m_engine;
    TVPlayerCalls m_calls;
    ChannelModelPtr m_item;
    std::optional<EpgModel> m_currentProgram;
    double m_programProgress = 0;
    QString m_errorMessage;
    quint64 m_generation = 0;
    std::optional<int> m_showProgramBarTime;
    std::optional<int> m_nonActiveWatchTime;
    // A stream this player loaded has loaded and has not been stopped or replaced since.
    bool m_streamPlaying = false;
    int m_reloadPause = 0;
    std::optional<int> m_reloadIn;
    int m_noticeLeft = 0;
    double m_lastTime = 0;
    bool m_timeMoved = false;
    int m_stillTicks = 0;
};

} // namespace quenvia
