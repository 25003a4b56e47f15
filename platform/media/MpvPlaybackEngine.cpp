#include "platform/media/MpvPlaybackEngine.h"

#include "platform/media/LanguageCode.h"
#include "platform/media/MediaAddress.h"
#include "platform/media/MpvNames.h"
#include "platform/media/MpvNode.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <mpv/client.h>

#include <cmath>
#include <utility>
#include <vector>

namespace quenvia {

namespace {

constexpr double notKnown = std::numeric_limits<double>::quiet_NaN();

// Reply ids of asynchronous commands: the kind in the low byte, the load generation above it, so a reply
// about an earlier item is recognised and dropped.
enum ReplyKind : quint64 { seekReply = 1, setReply = 2, pauseReply = 3 };

quint64 replyId(ReplyKind kind, quint64 generation)
{
    return (generation << 8) | kind;
}

// Observed properties, by reply id.
enum PropertyId : quint64 {
    timePosId = 1,
    durationId,
    pauseId,
    eofReachedId,
    trackListId,
    videoBitrateId,
    audioBitrateId,
};

// Language codes reach mpv's option parser: only letters pass.
bool isPlainLanguageCode(const QString &code)
{
    static const QRegularExpression letters(QStringLiteral("^[a-z]{2,3}$"));
    return letters.match(code).hasMatch();
}

// The two- and three-letter forms mpv may meet in a file, for its first choice of track.
QByteArray languageList(const QString &code)
{
    const QString wanted = normalisedLanguageCode(code);
    if (!isPlainLanguageCode(wanted))
        return {};
    static const std::pair<const char *, const char *> threeLetter[] = {{"ru", "rus"}, {"en", "eng"}};
    for (const auto &[two, three] : threeLetter)
        if (wanted == QLatin1String(two))
            return QByteArray(two) + ',' + three;
    return wanted.toLatin1();
}

double doubleOf(const mpv_event_property &property)
{
    if (property.format == MPV_FORMAT_DOUBLE && property.data)
        return *static_cast<double *>(property.data);
    return notKnown;
}

bool flagOf(const mpv_event_property &property)
{
    return property.format == MPV_FORMAT_FLAG && property.data && *static_cast<int *>(property.data) != 0;
}

} // namespace

MpvPlaybackEngine::MpvPlaybackEngine(const MpvEngineSettings &settings, QObject *parent)
    : PlaybackEngine(parent)
    , m_settings(settings)
{
    mpv_handle *handle = mpv_create();
    if (!handle) {
        m_startupError = QStringLiteral("The video player could not be started");
        qInfo().noquote() << m_startupError;
        return;
    }
    m_core = std::make_shared<MpvCore>(handle);

    std::vector<std::pair<const char *, QByteArray>> options = {
        {MpvNames::config, MpvNames::no},
        {MpvNames::loadScripts, MpvNames::no},
        {MpvNames::ytdl, MpvNames::no},
        {MpvNames::osc, MpvNames::no},
        {MpvNames::inputDefaultBindings, MpvNames::no},
        {MpvNames::inputVoKeyboard, MpvNames::no},
        {MpvNames::terminal, MpvNames::no},
        {MpvNames::idle, MpvNames::yes},
        {MpvNames::keepOpen, MpvNames::yes},
        {MpvNames::pause, MpvNames::yes},
        {MpvNames::networkTimeout, QByteArray::number(settings.networkTimeoutSeconds)},
        {MpvNames::demuxerMaxBytes, QByteArray::number(settings.demuxerForwardBytes)},
        {MpvNames::demuxerMaxBackBytes, QByteArray::number(settings.demuxerBackBytes)},
        {MpvNames::tlsVerify, MpvNames::yes},
        {MpvNames::videoOutput, settings.videoOutput.toUtf8()},
        {MpvNames::audioOutput, settings.audioOutput.toUtf8()},
    };
    if (!settings.caBundlePath.isEmpty())
        options.emplace_back(MpvNames::tlsCaFile, settings.caBundlePath.toUtf8());
    for (const auto &[name, value] : options) {
        if (mpv_set_option_string(handle, name, value.constData()) < 0)
            qInfo().noquote() << QStringLiteral("mpv: the option %1 could not be set").arg(QLatin1String(name));
    }
    // Only network protocols are opened, also for the entries a playlist names (no file://, no pipes).
    const QByteArray protocols = MpvNames::allowedProtocols;
    for (const char *name : {MpvNames::demuxerLavfOptions, MpvNames::streamLavfOptions}) {
        MpvStringMap map({{QByteArray(MpvNames::protocolWhitelist), protocols}});
        if (mpv_set_option(handle, name, MPV_FORMAT_NODE, map.node()) < 0)
            qInfo().noquote() << QStringLiteral("mpv: the option %1 could not be set").arg(QLatin1String(name));
    }

    if (const int error = mpv_initialize(handle); error < 0) {
        m_startupError = QStringLiteral("The video player could not be started: %1")
                             .arg(QString::fromUtf8(mpv_error_string(error)));
        qInfo().noquote() << m_startupError;
        m_core.reset();
        return;
    }
    mpv_request_log_messages(handle, MpvNames::logWarnings);
    mpv_observe_property(handle, timePosId, MpvNames::timePos, MPV_FORMAT_DOUBLE);
    mpv_observe_property(handle, durationId, MpvNames::duration, MPV_FORMAT_DOUBLE);
    mpv_observe_property(handle, pauseId, MpvNames::pause, MPV_FORMAT_FLAG);
    mpv_observe_property(handle, eofReachedId, MpvNames::eofReached, MPV_FORMAT_FLAG);
    mpv_observe_property(handle, trackListId, MpvNames::trackList, MPV_FORMAT_NODE);
    mpv_observe_property(handle, videoBitrateId, MpvNames::videoBitrate, MPV_FORMAT_DOUBLE);
    mpv_observe_property(handle, audioBitrateId, MpvNames::audioBitrate, MPV_FORMAT_DOUBLE);
    mpv_set_wakeup_callback(handle, &MpvPlaybackEngine::wakeUp, this);
}

MpvPlaybackEngine::~MpvPlaybackEngine()
{
    if (!m_core)
        return;
    mpv_handle *handle = m_core->handle();
    // After this returns mpv calls no more wake-ups into this object.
    mpv_set_wakeup_callback(handle, nullptr, nullptr);
    mpv_request_log_messages(handle, MpvNames::logNothing);
    // A renderer may keep the core a little longer: it must not go on playing meanwhile.
    const char *stop[] = {MpvNames::stop, nullptr};
    mpv_command(handle, stop);
    m_core.reset();
}

void MpvPlaybackEngine::wakeUp(void *engine)
{
    // mpv's thread: only post a drain, at most one at a time.
    auto *self = static_cast<MpvPlaybackEngine *>(engine);
    if (!self->m_drainPosted.exchange(true))
        QMetaObject::invokeMethod(self, "drainEvents", Qt::QueuedConnection);
}

void MpvPlaybackEngine::drainEvents()
{
    m_drainPosted = false;
    while (m_core) {
        const mpv_event *event = mpv_wait_event(m_core->handle(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
}

void MpvPlaybackEngine::renderSurfaceAttached()
{
    if (m_waitingForSurface) {
        m_waitingForSurface = false;
        issueLoad();
    }
}

void MpvPlaybackEngine::startLoad(const QUrl &url, const PlaybackLoadOptions &options)
{
    resetItem();
    if (!m_core) {
        setFailed(m_startupError);
        return;
    }
    m_url = url;
    m_options = options;
    fetchMasterPlaylist(url);
    // libmpv's video output cannot start without a render context; the load waits for the video item.
    if (m_settings.videoOutput == QLatin1String(MpvNames::renderVideoOutput) && !m_core->hasRenderContext()) {
        m_waitingForSurface = true;
        return;
    }
    issueLoad();
}

void MpvPlaybackEngine::issueLoad()
{
    mpv_handle *handle = m_core->handle();
    const QByteArray languages = languageList(m_options.preferredAudioLanguage);
    mpv_set_property_string(handle, MpvNames::audioLanguages, languages.constData());
    mpv_set_property_string(handle, MpvNames::pause, m_wantPlaying ? MpvNames::no : MpvNames::yes);

    m_failureDetail.clear();
    m_failureAwaitingDetail.reset();
    const QByteArray address = m_url.toString(QUrl::FullyEncoded).toUtf8();
    const char *arguments[] = {MpvNames::loadfile, address.constData(), MpvNames::replace, nullptr};
    mpv_node result;
    if (const int error = mpv_command_ret(handle, arguments, &result); error < 0) {
        setFailed(failureText(error));
        return;
    }
    MpvNodeView view(result);
    m_entryId = view.mapValue(MpvNames::playlistEntryId).toLongLong();
    mpv_free_node_contents(&result);
}

void MpvPlaybackEngine::unload()
{
    if (m_core && (m_entryId >= 0 || m_entryStarted))
        command({MpvNames::stop});
    resetItem();
}

void MpvPlaybackEngine::resetItem()
{
    m_url.clear();
    m_options = {};
    m_waitingForSurface = false;
    m_entryId = -1;
    m_entryStarted = false;
    m_queuedSeek = notKnown;
    m_lastSeekTarget = notKnown;
    m_seeksAwaitingReply = 0;
    m_restartPending = false;
    m_wantPlaying = false;
    m_failureDetail.clear();
    m_failureAwaitingDetail.reset();
    m_trackList.clear();
    m_variants.clear();
    m_measuredVideoBitrate = notKnown;
    m_measuredAudioBitrate = notKnown;
    if (m_playlistReader) {
        m_playlistReader->cancel();
        m_playlistReader->deleteLater();
        m_playlistReader = nullptr;
    }
}

void MpvPlaybackEngine::setPlaying(bool playing)
{
    setPaused(!playing);
    if (!m_core)
        return;
    m_wantPlaying = playing;
    int flag = playing ? 0 : 1;
    if (mpv_set_property_async(m_core->handle(), replyId(pauseReply, loadGeneration()), MpvNames::pause, MPV_FORMAT_FLAG,
                               &flag) >= 0)
        ++m_pauseSetsPending;
}

void MpvPlaybackEngine::startSeek(double seconds)
{
    // mpv rejects a seek before the file is loaded.
    if (itemStatus() != ItemStatus::loaded) {
        m_queuedSeek = seconds;
        return;
    }
    issueSeek(seconds);
}

void MpvPlaybackEngine::issueSeek(double seconds)
{
    ++m_seeksAwaitingReply;
    m_lastSeekTarget = seconds;
    commandAsync(replyId(seekReply, loadGeneration()),
                 {MpvNames::seek, QByteArray::number(seconds, 'f', 3), MpvNames::absolute});
}

void MpvPlaybackEngine::startAudioTrackSelection(int index, const PlaybackAudioTrack &track)
{
    setSelectedAudioTrack(index);
    if (!m_core)
        return;
    setAudioTrackId(track.id);
    if (itemStatus() != ItemStatus::loaded)
        return;
    // libmpv fills a newly selected track by a "refresh seek" that its demuxer thread runs later, and keeps
    // the demuxer's end-of-file mark until then: once the stream has been read to its end, a decoder that
    // asks for packets in between is told to wait and reading is never switched on again (the picture
    // freezes). A seek from here clears that mark at once and restarts every stream where playback stands
    // (or is going).
    double position = m_lastSeekTarget;
    if (m_seeksAwaitingReply == 0 && !m_restartPending) {
        position = notKnown;
        if (mpv_get_property(m_core->handle(), MpvNames::timePos, MPV_FORMAT_DOUBLE, &position) < 0)
            position = currentTime();
    }
    if (std::isfinite(position))
        issueSeek(std::max(0.0, position));
}

void MpvPlaybackEngine::setAudioTrackId(qint64 trackId)
{
    int64_t id = trackId;
    mpv_set_property_async(m_core->handle(), replyId(setReply, loadGeneration()), MpvNames::audioTrack, MPV_FORMAT_INT64, &id);
}

namespace {

// A command as the null-terminated argument array mpv takes; the list must outlive it.
std::vector<const char *> argumentArray(const QList<QByteArray> &arguments)
{
    std::vector<const char *> argv;
    for (const QByteArray &argument : arguments)
        argv.push_back(argument.constData());
    argv.push_back(nullptr);
    return argv;
}

} // namespace

bool MpvPlaybackEngine::command(const QList<QByteArray> &arguments)
{
    auto argv = argumentArray(arguments);
    return mpv_command(m_core->handle(), argv.data()) >= 0;
}

void MpvPlaybackEngine::commandAsync(quint64 id, const QList<QByteArray> &arguments)
{
    auto argv = argumentArray(arguments);
    if (mpv_command_async(m_core->handle(), id, argv.data()) < 0 && (id & 0xff) == seekReply) {
        --m_seeksAwaitingReply;
        finishSeeks(false);
    }
}

void MpvPlaybackEngine::handleEvent(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_LOG_MESSAGE:
        handleLog(*static_cast<mpv_event_log_message *>(event.data));
        break;
    case MPV_EVENT_START_FILE: {
        const auto *start = static_cast<mpv_event_start_file *>(event.data);
        if (m_entryId >= 0 && start->playlist_entry_id == m_entryId)
            m_entryStarted = true;
        break;
    }
    case MPV_EVENT_FILE_LOADED:
        if (m_entryStarted && itemStatus() == ItemStatus::loading)
            handleFileLoaded();
        break;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<mpv_event_end_file *>(event.data);
        if (m_entryId < 0 || end->playlist_entry_id != m_entryId)
            break;
        if (end->reason == MPV_END_FILE_REASON_ERROR) {
            qInfo().noquote() << QStringLiteral("mpv: %1 could not be played").arg(loggableAddress(m_url));
            setFailed(failureText(end->error));
            if (m_failureDetail.isEmpty())
                m_failureAwaitingDetail = end->error;
        } else if (end->reason == MPV_END_FILE_REASON_REDIRECT) {
            // The decoder could not open the address and mpv would play the entries of its own reading of
            // the text instead: a failure, and nothing else is played.
            command({MpvNames::stop});
            m_entryId = -1;
            setFailed(failureText(MPV_ERROR_LOADING_FAILED));
        } else if (end->reason == MPV_END_FILE_REASON_EOF) {
            if (itemStatus() == ItemStatus::loading)
                setFailed(QStringLiteral("Playback failed: the stream holds nothing to play"));
            else
                setEndReached(true);
        }
        break;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
        if (m_restartPending && m_seeksAwaitingReply == 0) {
            m_restartPending = false;
            setEndReached(false);
            finishSeeks(true);
        }
        break;
    case MPV_EVENT_SET_PROPERTY_REPLY:
        if ((event.reply_userdata & 0xff) == pauseReply && m_pauseSetsPending > 0)
            --m_pauseSetsPending;
        break;
    case MPV_EVENT_COMMAND_REPLY:
        if ((event.reply_userdata >> 8) != loadGeneration() || (event.reply_userdata & 0xff) != seekReply)
            break;
        if (m_seeksAwaitingReply > 0)
            --m_seeksAwaitingReply;
        if (event.error < 0)
            finishSeeks(false);
        else
            m_restartPending = true;
        break;
    case MPV_EVENT_PROPERTY_CHANGE:
        handleProperty(event.reply_userdata, *static_cast<mpv_event_property *>(event.data));
        break;
    default:
        break;
    }
}

void MpvPlaybackEngine::handleFileLoaded()
{
    // Known before "loaded" is announced, so a waiter reads it at once.
    double value = notKnown;
    if (mpv_get_property(m_core->handle(), MpvNames::duration, MPV_FORMAT_DOUBLE, &value) >= 0)
        setDuration(value);
    value = notKnown;
    if (mpv_get_property(m_core->handle(), MpvNames::timePos, MPV_FORMAT_DOUBLE, &value) >= 0)
        setCurrentTime(value);
    setLoaded();
    choosePreferredAudioTrack();
    if (!std::isnan(m_queuedSeek)) {
        const double seconds = m_queuedSeek;
        m_queuedSeek = notKnown;
        issueSeek(seconds);
    }
}

void MpvPlaybackEngine::handleProperty(quint64 id, const mpv_event_property &property)
{
    // Reports of an item that has gone (or of the next one before it started) are not this item's.
    if (!m_entryStarted || (itemStatus() != ItemStatus::loading && itemStatus() != ItemStatus::loaded))
        return;
    switch (id) {
    case timePosId:
        setCurrentTime(doubleOf(property));
        break;
    case durationId:
        setDuration(doubleOf(property));
        break;
    case pauseId:
        // While a change of ours is on its way, a report is older than it.
        if (property.format != MPV_FORMAT_FLAG || m_pauseSetsPending > 0)
            break;
        // With keep-open mpv pauses by itself only at the end (its eof-reached flag may flip back
        // before it is read, as it steps to the last frame).
        if (flagOf(property) && m_wantPlaying && isLoaded()) {
            m_wantPlaying = false;
            setEndReached(true);
        }
        setPaused(flagOf(property));
        break;
    case eofReachedId:
        if (flagOf(property))
            setEndReached(true);
        break;
    case trackListId:
        if (property.format == MPV_FORMAT_NODE && property.data)
            readTrackList(MpvNodeView(*static_cast<mpv_node *>(property.data)).toVariant().toList());
        break;
    case videoBitrateId:
        m_measuredVideoBitrate = doubleOf(property);
        updateIndicatedBitrate();
        break;
    case audioBitrateId:
        m_measuredAudioBitrate = doubleOf(property);
        updateIndicatedBitrate();
        break;
    default:
        break;
    }
}

void MpvPlaybackEngine::readTrackList(const QVariantList &tracks)
{
    m_trackList = tracks;
    QList<PlaybackAudioTrack> audio;
    int selected = -1;
    for (const QVariant &entry : tracks) {
        const QVariantMap track = entry.toMap();
        if (track.value(QLatin1String(MpvNames::trackType)).toString() != QLatin1String(MpvNames::audioTrackType))
            continue;
        if (track.value(QLatin1String(MpvNames::trackSelected)).toBool())
            selected = int(audio.size());
        audio.append({track.value(QLatin1String(MpvNames::trackId)).toInt(),
                      normalisedLanguageCode(track.value(QLatin1String(MpvNames::trackLanguage)).toString()),
                      track.value(QLatin1String(MpvNames::trackTitle)).toString()});
    }
    setAudioTracks(audio, selected);
    updateIndicatedBitrate();
}

void MpvPlaybackEngine::choosePreferredAudioTrack()
{
    const QString wanted = normalisedLanguageCode(m_options.preferredAudioLanguage);
    if (wanted.isEmpty())
        return;
    const auto tracks = audioTracks();
    const int current = selectedAudioTrack();
    if (current >= 0 && tracks.at(current).language == wanted)
        return;
    // Nothing has been read ahead yet: no seek needed.
    for (int i = 0; i < tracks.size(); ++i) {
        if (tracks.at(i).language == wanted) {
            setSelectedAudioTrack(i);
            setAudioTrackId(tracks.at(i).id);
            return;
        }
    }
}

void MpvPlaybackEngine::handleLog(const mpv_event_log_message &message)
{
    const QString prefix = QString::fromUtf8(message.prefix);
    const QString text = withoutAddressQueries(QString::fromUtf8(message.text).trimmed());
    if (text.isEmpty())
        return;
    qInfo().noquote() << QStringLiteral("mpv: %1: %2").arg(prefix, text);
    // The first complaint while the item opens says best why it failed ("HTTP error 404 Not Found"); it
    // may come before mpv reports the start of the file.
    if (m_entryId < 0 || !m_failureDetail.isEmpty())
        return;
    if (itemStatus() == ItemStatus::loading) {
        m_failureDetail = text;
    } else if (m_failureAwaitingDetail && itemStatus() == ItemStatus::failed) {
        // mpv hands out its events before the log lines queued with them: the reason of a
        // failure can arrive just after it.
        m_failureDetail = text;
        setFailed(failureText(*std::exchange(m_failureAwaitingDetail, std::nullopt)));
    }
}

QString MpvPlaybackEngine::failureText(int mpvError) const
{
    QString text = QStringLiteral("Playback failed: %1").arg(QString::fromUtf8(mpv_error_string(mpvError)));
    if (!m_failureDetail.isEmpty())
        text += QStringLiteral(" (%1)").arg(m_failureDetail);
    return text;
}

void MpvPlaybackEngine::fetchMasterPlaylist(const QUrl &url)
{
    if (!url.path().endsWith(QLatin1String(".m3u8"), Qt::CaseInsensitive))
        return;
    QNetworkAccessManager *network = m_settings.network;
    if (!network) {
        if (!m_ownNetwork)
            m_ownNetwork = new QNetworkAccessManager(this);
        network = m_ownNetwork;
    }
    QNetworkRequest request(url);
    request.setSslConfiguration(m_settings.tls);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    MasterPlaylistReader::Limits limits;
    limits.maxBytes = maxMasterPlaylistBytes;
    limits.transferTimeoutMs = m_settings.networkTimeoutSeconds * 1000;
    // Twice the silence allowed: a playlist that moves at all keeps the whole allowance.
    limits.deadlineMs = 2 * limits.transferTimeoutMs;
    auto *reader = new MasterPlaylistReader(*network, request, limits, this);
    m_playlistReader = reader;
    connect(reader, &MasterPlaylistReader::finished, this, [this, reader](const QList<HlsVariant> &variants) {
        reader->deleteLater();
        if (reader != m_playlistReader)
            return;
        m_playlistReader = nullptr;
        m_variants = variants;
        updateIndicatedBitrate();
    });
}

void MpvPlaybackEngine::updateIndicatedBitrate()
{
    // The variant that plays is the selected video track: by its size when that names one variant,
    // else by its place among the video tracks (mpv lists them in the playlist's order).
    int videoIndex = -1;
    int width = 0;
    int height = 0;
    int index = 0;
    for (const QVariant &entry : std::as_const(m_trackList)) {
        const QVariantMap track = entry.toMap();
        if (track.value(QLatin1String(MpvNames::trackType)).toString() != QLatin1String(MpvNames::videoTrackType))
            continue;
        if (track.value(QLatin1String(MpvNames::trackSelected)).toBool()) {
            videoIndex = index;
            width = track.value(QLatin1String(MpvNames::trackDemuxWidth)).toInt();
            height = track.value(QLatin1String(MpvNames::trackDemuxHeight)).toInt();
        }
        ++index;
    }
    if (videoIndex >= 0 && !m_variants.isEmpty()) {
        const HlsVariant *bySize = nullptr;
        int sameSize = 0;
        for (const HlsVariant &variant : std::as_const(m_variants)) {
            if (width > 0 && variant.width == width && variant.height == height) {
                bySize = &variant;
                ++sameSize;
            }
        }
        if (sameSize == 1) {
            setIndicatedBitrate(bySize->bandwidth);
            return;
        }
        if (videoIndex < m_variants.size() && index == m_variants.size()) {
            setIndicatedBitrate(m_variants.at(videoIndex).bandwidth);
            return;
        }
    }
    const double video = m_measuredVideoBitrate;
    const double audio = m_measuredAudioBitrate;
    if (std::isfinite(video) && video > 0)
        setIndicatedBitrate(video + (std::isfinite(audio) && audio > 0 ? audio : 0));
    else
        setIndicatedBitrate(notKnown);
}

} // namespace quenvia
