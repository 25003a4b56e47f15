#pragma once
#include "viewmodels/player/EpisodeSeasonsModel.h"
#include "viewmodels/player/VODPlayerCalls.h"
#include "viewmodels/player/VODPlayerComplaints.h"
#include "viewmodels/player/VODPlayerLayers.h"
#include "viewmodels/player/VODPlayerProgressReporter.h"
#include "viewmodels/player/VODPlayerRules.h"
#include "models/VODPlayerModel.h"
#include "platform/media/PlaybackEngine.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUuid>

#include <QCoroTask>

#include <optional>

namespace quenvia {

// The on-demand player: loads the asset and its newest bookmark, plays from there (asking first
// when the bookmark is 73 hours old or more), keeps progress and time left on the screen's
// one-second tick, plays the next episode, and carries out the remote's commands. Its parts: the
// progress reporter (bookmark saves, the watched report, the leaving save), the complaints, and the
// screen's layers with the remote's rules over them. Main thread only.
//
// Every playback session (a start, a next episode) has a number; stop() and a newer start end the
// session, and whatever answer arrives for an ended one changes nothing. The engine is owned.
class VODPlayerViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quenvia::PlaybackEngine *engine READ engine CONSTANT)
    // The video may be seen: false from a start until the item plays where it resumes, so its first
    // frames before the jump to the bookmark are never shown.
    Q_PROPERTY(bool isPictureShown READ isPictureShown NOTIFY pictureShownChanged)
    // The shown item.
    Q_PROPERTY(QString title READ title NOTIFY itemChanged)
    Q_PROPERTY(QString subTitle READ subTitle NOTIFY itemChanged)
    Q_PROPERTY(bool hasSubTitle READ hasSubTitle NOTIFY itemChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY itemChanged)
    Q_PROPERTY(bool hasNextAsset READ hasNextAsset NOTIFY itemChanged)
    // Progress: fractions 0...1 and seconds.
    Q_PROPERTY(double currentProgress READ currentProgress NOTIFY progressChanged)
    Q_PROPERTY(double duration READ duration NOTIFY progressChanged)
    Q_PROPERTY(double timeLeft READ timeLeft NOTIFY progressChanged)
    Q_PROPERTY(bool hasNextProgressPosition READ hasNextProgressPosition NOTIFY progressChanged)
    Q_PROPERTY(double nextProgressPosition READ nextProgressPosition NOTIFY progressChanged)
    // The slider's time label and the remaining time, as clock texts.
    Q_PROPERTY(QString positionText READ positionText NOTIFY progressChanged)
    Q_PROPERTY(QString timeLeftText READ timeLeftText NOTIFY progressChanged)
    // The asset.
    Q_PROPERTY(bool hasAsset READ hasAsset NOTIFY assetChanged)
    Q_PROPERTY(bool isEpisode READ isEpisode NOTIFY assetChanged)
    // Ids as text without braces (empty without an asset or a season), as QML compares them.
    Q_PROPERTY(QString assetId READ assetIdText NOTIFY assetChanged)
    Q_PROPERTY(QString seasonId READ seasonIdText NOTIFY assetChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool isNeedPurchase READ isNeedPurchase NOTIFY isNeedPurchaseChanged)
    // Audio tracks: titles, set (and not empty) once the item has loaded.
    Q_PROPERTY(QStringList audioTracks READ audioTracks NOTIFY audioTracksChanged)
    Q_PROPERTY(bool hasAudioTracks READ hasAudioTracks NOTIFY audioTracksChanged)
    Q_PROPERTY(int selectedTrack READ selectedTrack NOTIFY audioTracksChanged)
    // Layers of the screen.
    Q_PROPERTY(bool isShowPlayerOverlay READ isShowPlayerOverlay WRITE setShowPlayerOverlay NOTIFY layersChanged)
    Q_PROPERTY(bool isShowControlsPanel READ isShowControlsPanel WRITE setShowControlsPanel NOTIFY layersChanged)
    Q_PROPERTY(bool isContinueWatchDialog READ isContinueWatchDialog NOTIFY layersChanged)
    Q_PROPERTY(bool isComplaintDialog READ isComplaintDialog WRITE setComplaintDialog NOTIFY layersChanged)
    Q_PROPERTY(bool isAudioTracksDialog READ isAudioTracksDialog WRITE setAudioTracksDialog NOTIFY layersChanged)
    Q_PROPERTY(bool isShowBitrate READ isShowBitrate WRITE setShowBitrate NOTIFY layersChanged)
    Q_PROPERTY(bool isShowEpisodes READ isShowEpisodes WRITE setShowEpisodes NOTIFY layersChanged)
    // The bitrate read-out, sampled by the tick while it is shown.
    Q_PROPERTY(double currentBitrate READ currentBitrate NOTIFY currentBitrateChanged)
    Q_PROPERTY(QString bitrateText READ bitrateText NOTIFY currentBitrateChanged)
    Q_PROPERTY(quenvia::EpisodeSeasonsModel *seasons READ seasons CONSTANT)
    Q_PROPERTY(bool hasSeasons READ hasSeasons NOTIFY seasonsChanged)
    // The complaint dialog's reasons, in the order of its buttons.
    Q_PROPERTY(QStringList complaintReasons READ complaintReasons CONSTANT)

public:
    // The bound on one load of the stream (a hanging server fails the attempt).
    static constexpr std::chrono::milliseconds loadBound{30000};

    // The player on the given engine (parented to the player when it has no parent) and calls.
    VODPlayerViewModel(PlaybackEngine *engine, VODPlayerCalls calls, QObject *parent = nullptr);
    // The player as the app's screen makes it: the app's engine and the real calls.
    explicit VODPlayerViewModel(QObject *parent = nullptr);
    ~VODPlayerViewModel() override;

    // The start: up to three attempts over the asset fetch, the address refetch and the load.
    QCoro::Task<> startPlayback(QUuid assetId);
    // The progress tick.
    QCoro::Task<> updateProgress();
    // The next episode; one at a time.
    QCoro::Task<> playNext();
    // Awaits the player's seek.
    QCoro::Task<> seek(qint64 seconds);
    QCoro::Task<> loadSeasons();
    QCoro::Task<bool> sendComplaint(ComplaintType type);

    // The same as tasks the screen starts and does not await.
    // The asset id as text; an id that does not parse starts nothing.
    Q_INVOKABLE void start(const QString &assetId);
    Q_INVOKABLE void tick();
    Q_INVOKABLE void next();
    Q_INVOKABLE void seekTo(int seconds);
    Q_INVOKABLE void showEpisodes();
    // The complaint dialog's button at index: sends its reason, closes the dialog; the alert follows
    // the answer.
    Q_INVOKABLE void complain(int reasonIndex);

    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    // Ends the session: saves the position once, removes the item; late answers play nothing.
    Q_INVOKABLE void stop();
    Q_INVOKABLE void seekForward();
    Q_INVOKABLE void seekBackward();
    Q_INVOKABLE void swipeSeek(double velocity);
    Q_INVOKABLE void selectAudioTrack(int index);
    Q_INVOKABLE void hideOverlays();
    void refreshDuration();

    // The screen's commands.
    // The one-second tick: bitrate sample, progress, then the end rule (leaveRequested or the next episode).
    Q_INVOKABLE void screenTick();
    // The Back ladder: closes a dialog or the overlay; with nothing open asks to leave.
    Q_INVOKABLE void back();
    // Left and right: 10 s jumps unless the overlay is up with the focus off the progress bar.
    Q_INVOKABLE void moveCommand(bool forward, bool progressBarFocused);
    Q_INVOKABLE void playPauseCommand();
    // A swipe on the swipe surface while the overlay shows and the progress bar has the focus.
    Q_INVOKABLE void swipe(double velocity, bool progressBarFocused);

    PlaybackEngine *engine() const { return m_engine; }
    const VODPlayerModel &item() const { return m_item; }
    const std::optional<AssetDto> &asset() const { return m_asset; }

    QString title() const { return m_item.title; }
    QString subTitle() const { return m_item.subTitle.value_or(QString()); }
    bool hasSubTitle() const { return m_item.subTitle.has_value(); }
    bool isPaused() const { return m_item.playerState == PlayerState::pause; }
    bool hasNextAsset() const { return m_item.nextAssetId.has_value(); }
    double currentProgress() const { return m_item.currentProgress; }
    double duration() const { return m_item.duration; }
    double timeLeft() const { return m_item.timeLeft; }
    bool hasNextProgressPosition() const { return m_item.nextProgressPosition.has_value(); }
    double nextProgressPosition() const { return m_item.nextProgressPosition.value_or(-1); }
    QString positionText() const;
    QString timeLeftText() const;
    bool hasAsset() const { return m_asset.has_value(); }
    bool isEpisode() const { return m_asset && m_asset->type == AssetType::episode; }
    QUuid assetId() const { return m_asset ? m_asset->id : QUuid(); }
    QUuid seasonId() const { return m_asset && m_asset->season ? m_asset->season->id : QUuid(); }
    QString assetIdText() const;
    QString seasonIdText() const;
    QString errorMessage() const { return m_errorMessage; }
    bool isNeedPurchase() const { return m_isNeedPurchase; }
    QStringList audioTracks() const { return m_audioTracks.value_or(QStringList()); }
    bool hasAudioTracks() const { return m_audioTracks && !m_audioTracks->isEmpty(); }
    bool audioTracksSet() const { return m_audioTracks.has_value(); }
    int selectedTrack() const { return m_selectedTrack; }
    bool isPictureShown() const { return m_isPictureShown; }
    bool isShowPlayerOverlay() const { return m_layers.playerOverlay; }
    bool isShowControlsPanel() const { return m_layers.controlsPanel; }
    bool isContinueWatchDialog() const { return m_layers.continueWatchDialog; }
    bool isComplaintDialog() const { return m_layers.complaintDialog; }
    bool isAudioTracksDialog() const { return m_layers.audioTracksDialog; }
    bool isShowBitrate() const { return m_layers.bitrate; }
    bool isShowEpisodes() const { return m_layers.episodes; }
    double currentBitrate() const { return m_currentBitrate; }
    QString bitrateText() const { return VODPlayerRules::bitrateText(m_currentBitrate); }
    EpisodeSeasonsModel *seasons() const { return m_seasons; }
    bool hasSeasons() const { return m_seasons->count() > 0; }
    static QStringList complaintReasons();
    int bookmarkCountdown() const { return m_reporter->countdown(); }
    bool bookmarkReadFailed() const { return m_reporter->bookmarkReadFailed(); }

    void setShowPlayerOverlay(bool shown);
    void setShowControlsPanel(bool shown);
    void setComplaintDialog(bool shown);
    void setAudioTracksDialog(bool shown);
    void setShowBitrate(bool shown);
    void setShowEpisodes(bool shown);

    static QString playbackErrorText();
    static QString noRightsText();

Q_SIGNALS:
    void itemChanged();
    void progressChanged();
    void assetChanged();
    void errorMessageChanged();
    void isNeedPurchaseChanged();
    void audioTracksChanged();
    void layersChanged();
    void currentBitrateChanged();
    void seasonsChanged();
    void pictureShownChanged();
    // The player is to close the way Back closes it (the end of the asset, or Back with nothing open).
    void leaveRequested();
    // A start or next episode has the item playing (or paused at the continue question).
    void playbackStarted();

private:
    enum class AddressCheck { playable, noRights, retry, ended };

    // Static: called after a co_await, when the view model may already be gone.
    static bool isCurrent(const QPointer<VODPlayerViewModel> &self, quint64 session);
    QCoro::Task<std::optional<AssetDto>> fetchAsset(QUuid assetId);
    // Start step 4 and 5: an asset without an address is fetched again after a token refresh; still
    // without one, the viewer has no rights.
    QCoro::Task<AddressCheck> ensureAddress(quint64 session, QUuid assetId);
    // The loaded item starts at the bookmark (asking first when it is old) or, at the end, over.
    void resumeAt(const BookmarkDto &bookmark);
    QCoro::Task<> showPictureOnLanding(QCoro::Task<bool> seek);
    void setPictureShown(bool shown);
    void setAsset(const AssetDto &asset);
    void fillItem(const AssetDto &asset);
    void setErrorMessage(const QString &text);
    void setNeedPurchase();
    void loadAudioTracks();
    void setLayers(const VODPlayerLayers &layers);
    void setLayer(bool VODPlayerLayers::*layer, bool shown);
    // Carries out what a remote command over the layers comes to.
    void act(VODPlayerLayers::Action action);
    // Where a jump starts: the player's time, when it is finite within a known duration and no
    // question stands.
    std::optional<double> jumpStart() const;
    void setProgress(double currentProgress, double timeLeft);
    void followEngine();
    // A 10 s jump: the engine's seek, the item following the engine.
    void jumpTo(double target);
    QCoro::Task<> followLandedSeek(QCoro::Task<bool> seek);

    PlaybackEngine *m_engine;
    VODPlayerCalls m_calls;
    VODPlayerProgressReporter *m_reporter;
    VODPlayerComplaints *m_complaints;
    VODPlayerModel m_item;
    std::optional<AssetDto> m_asset;
    EpisodeSeasonsModel *m_seasons;
    QString m_errorMessage;
    bool m_isNeedPurchase = false;
    std::optional<QStringList> m_audioTracks;
    int m_selectedTrack = 0;
    bool m_isPictureShown = false;
    VODPlayerLayers m_layers;
    double m_currentBitrate = 0;

    quint64 m_session = 0;
    // The session's item has loaded and started: until then the remote's commands are dropped, so
    // nothing the screen shows can differ from what the engine does.
    bool m_started = false;
    bool m_playNextRunning = false;
    // The next asset whose start failed: the tick does not try it again by itself.
    std::optional<QUuid> m_playNextFailedFor;
    quint64 m_seasonsLoad = 0;
};

} // namespace quenvia
