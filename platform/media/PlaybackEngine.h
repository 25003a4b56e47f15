#pragma once
#include "platform/media/PlaybackAudioTrack.h"
#include "platform/media/PlaybackCompletion.h"
#include "platform/media/PlaybackLoadOptions.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <vector>

namespace quenvia {

// The player object the view models drive: one item at a time, loaded from an http or https address.
// Main thread only. The getters return what the engine last reported (they never block); every change
// is announced by its NOTIFY signal.
//
// An item goes none -> loading -> loaded or failed; stop() or a newer load() ends it. Loading never
// starts playback: a loaded item is paused until play(), so a seek requested before that lands first.
// Times are seconds; a time, duration or bitrate that is not known reads as NaN.
//
// Coroutines awaiting waitUntilLoaded() or seek() resume from the event loop; when the engine is
// destroyed first they resume with stopped / false, and must not use the engine then.
class PlaybackEngine : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ItemStatus itemStatus READ itemStatus NOTIFY itemChanged)
    Q_PROPERTY(bool hasItem READ hasItem NOTIFY itemChanged)
    Q_PROPERTY(QString itemError READ itemError NOTIFY itemChanged)
    Q_PROPERTY(double currentTime READ currentTime NOTIFY currentTimeChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(bool paused READ isPaused NOTIFY pausedChanged)
    Q_PROPERTY(bool endReached READ isEndReached NOTIFY endReachedChanged)
    Q_PROPERTY(int selectedAudioTrack READ selectedAudioTrack NOTIFY audioTracksChanged)
    Q_PROPERTY(double indicatedBitrate READ indicatedBitrate NOTIFY indicatedBitrateChanged)

public:
    enum class ItemStatus { none, loading, loaded, failed };
    Q_ENUM(ItemStatus)
    // How a wait for the current load ended: stopped = the item went away first (stop(), a newer
    // load(), the engine's destruction).
    enum class LoadOutcome { loaded, failed, stopped };
    Q_ENUM(LoadOutcome)

    explicit PlaybackEngine(QObject *parent = nullptr);
    ~PlaybackEngine() override;

    // Replaces the current item by one loaded from url, paused. An address that is not http or https
    // with a host fails at once (status failed, error text set) and reaches no decoder.
    void load(const QUrl &url, const PlaybackLoadOptions &options = {});
    // Waits until the current item is loaded or failed. A load still pending after bound is given up:
    // the item is unloaded and fails with a text saying so. Without an item: stopped at once.
    QCoro::Task<LoadOutcome> waitUntilLoaded(std::chrono::milliseconds bound);
    void play();
    void pause();
    // Pauses and removes the item (status none). Harmless without one.
    void stop();
    // Seeks to an absolute time. True once playback has restarted there; false when the time is not
    // finite, there is no item, or the item fails, is stopped or replaced first. A seek requested while
    // the item loads is applied once it has loaded.
    QCoro::Task<bool> seek(double seconds);
    // Selects the audio track at index of audioTracks(); an index out of range changes nothing.
    void selectAudioTrack(int index);

    ItemStatus itemStatus() const { return m_status; }
    bool hasItem() const { return m_status != ItemStatus::none; }
    bool isLoaded() const { return m_status == ItemStatus::loaded; }
    QString itemError() const { return m_error; }
    double currentTime() const { return m_currentTime; }
    double duration() const { return m_duration; }
    bool isPaused() const { return m_paused; }
    bool isEndReached() const { return m_endReached; }
    QList<PlaybackAudioTrack> audioTracks() const { return m_audioTracks; }
    int selectedAudioTrack() const { return m_selectedAudioTrack; } // -1: none
    // The bitrate the playing variant advertises (bits per second), else a measured one.
    double indicatedBitrate() const { return m_indicatedBitrate; }

Q_SIGNALS:
    void itemChanged();          // status, error
    void currentTimeChanged();
    void durationChanged();
    void pausedChanged();
    void endReachedChanged();
    void audioTracksChanged();   // the list or the selection
    void indicatedBitrateChanged();

protected:
    // The engine's side of the commands. startLoad() is called only for http(s) addresses, after the
    // previous item was unloaded; unload() drops the item without touching the published state.
    virtual void startLoad(const QUrl &url, const PlaybackLoadOptions &options) = 0;
    virtual void unload() = 0;
    virtual void setPlaying(bool playing) = 0;
    // Called while an item is loading or loaded; the engine queues it until loaded if it must.
    virtual void startSeek(double seconds) = 0;
    virtual void startAudioTrackSelection(int index, const PlaybackAudioTrack &track) = 0;
    // Every public command as it is called, whatever it changes: "load <address>", "play", "pause",
    // "stop", "seek <seconds>", "audio <index>". For a substitute engine's record; nothing by default.
    virtual void noteCommand(const QString &command);

    // What the engine reports. Each setter announces a change only when the value changed.
    void setLoaded();
    void setFailed(const QString &error);
    void setCurrentTime(double seconds);
    void setDuration(double seconds);
    void setPaused(bool paused);
    void setEndReached(bool reached);
    void setAudioTracks(const QList<PlaybackAudioTrack> &tracks, int selected);
    void setSelectedAudioTrack(int index);
    void setIndicatedBitrate(double bitsPerSecond);
    // Ends every seek requested so far.
    void finishSeeks(bool landed);
    // Counts loads, so a late report of an earlier item can be told apart.
    quint64 loadGeneration() const { return m_generation; }

private:
    void clearItemState();
    void endWaits(LoadOutcome outcome);

    ItemStatus m_status = ItemStatus::none;
    QString m_error;
    double m_currentTime;
    double m_duration;
    bool m_paused = true;
    bool m_endReached = false;
    QList<PlaybackAudioTrack> m_audioTracks;
    int m_selectedAudioTrack = -1;
    double m_indicatedBitrate;
    quint64 m_generation = 0;
    bool m_live = false;
    std::vector<std::shared_ptr<PlaybackCompletion<LoadOutcome>>> m_loadWaits;
    std::vector<std::shared_ptr<PlaybackCompletion<bool>>> m_seekWaits;
};

} // namespace quenvia
