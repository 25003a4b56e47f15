#pragma once
#include "platform/media/MasterPlaylist.h"
#include "platform/media/MasterPlaylistReader.h"
#include "platform/media/MpvCore.h"
#include "platform/media/MpvEngineSettings.h"
#include "platform/media/PlaybackEngine.h"

#include <QByteArray>
#include <QPointer>
#include <QVariantList>

#include <atomic>
#include <limits>
#include <memory>
#include <optional>

struct mpv_event;
struct mpv_event_property;
struct mpv_event_log_message;

namespace quenvia {

// The engine on libmpv's client API. Commands go to mpv as argument arrays; mpv's wake-ups are posted to
// the GUI thread, which drains the event queue and turns each event into the cached state.
// mpv's own warnings are passed to the log with every address cut before its query.
class MpvPlaybackEngine : public PlaybackEngine
{
    Q_OBJECT

public:
    // A master playlist larger than this is not read (its variants then stay unknown).
    static constexpr qint64 maxMasterPlaylistBytes = 512 * 1024;

    explicit MpvPlaybackEngine(const MpvEngineSettings &settings = {}, QObject *parent = nullptr);
    ~MpvPlaybackEngine() override;

    // The core a video renderer draws from; null when libmpv could not be started.
    std::shared_ptr<MpvCore> core() const { return m_core; }
    // Called by a renderer (GUI thread, or the render thread while the GUI thread is blocked) once its
    // render context exists: a load that waited for a video output goes ahead.
    void renderSurfaceAttached();
    // Empty unless libmpv could not be started; every load then fails with this text.
    QString startupError() const { return m_startupError; }

protected:
    void startLoad(const QUrl &url, const PlaybackLoadOptions &options) override;
    void unload() override;
    void setPlaying(bool playing) override;
    void startSeek(double seconds) override;
    void startAudioTrackSelection(int index, const PlaybackAudioTrack &track) override;

private:
    Q_INVOKABLE void drainEvents();
    static void wakeUp(void *engine);
    void handleEvent(const mpv_event &event);
    void handleProperty(quint64 id, const mpv_event_property &property);
    void handleLog(const mpv_event_log_message &message);
    void handleFileLoaded();
    void issueLoad();
    void issueSeek(double seconds);
    void setAudioTrackId(qint64 trackId);
    bool command(const QList<QByteArray> &arguments);
    void commandAsync(quint64 replyId, const QList<QByteArray> &arguments);
    void readTrackList(const QVariantList &tracks);
    void choosePreferredAudioTrack();
    void fetchMasterPlaylist(const QUrl &url);
    void updateIndicatedBitrate();
    void resetItem();
    QString failureText(int mpvError) const;

    MpvEngineSettings m_settings;
    std::shared_ptr<MpvCore> m_core;
    QString m_startupError;
    std::atomic_bool m_drainPosted{false};
    QNetworkAccessManager *m_ownNetwork = nullptr;

    // The current item.
    QUrl m_url;
    PlaybackLoadOptions m_options;
    bool m_waitingForSurface = false;
    qint64 m_entryId = -1;      // mpv's playlist entry of the item
    bool m_entryStarted = false;
    double m_queuedSeek = std::numeric_limits<double>::quiet_NaN();
    double m_lastSeekTarget = std::numeric_limits<double>::quiet_NaN();
    int m_seeksAwaitingReply = 0;
    bool m_restartPending = false;
    bool m_wantPlaying = false;     // the last play()/pause() asked for playing
    int m_pauseSetsPending = 0;     // pause changes sent and not yet answered (outlive an item)
    QString m_failureDetail;
    // The mpv error of a failure reported before its reason was logged.
    std::optional<int> m_failureAwaitingDetail;
    QVariantList m_trackList;
    QList<HlsVariant> m_variants;
    double m_measuredVideoBitrate = std::numeric_limits<double>::quiet_NaN();
    double m_measuredAudioBitrate = std::numeric_limits<double>::quiet_NaN();
    QPointer<MasterPlaylistReader> m_playlistReader;
};

} // namespace quenvia
