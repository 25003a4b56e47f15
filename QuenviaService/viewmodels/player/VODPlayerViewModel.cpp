/*
 * Runs on-demand playback as coroutines around one engine: a start or a next episode fetches the
 * asset, makes sure it has an address, fills m_item, loads the engine and then hands the item to
 * the progress reporter. Both raise m_session, and code that resumes after a wait compares its
 * saved number before it changes playback. m_started opens the transport commands once a load has
 * succeeded. Ticks and engine signals carry the engine's time into m_item, while the remote's
 * commands go through m_layers, whose resulting action act() carries out.
 */
#include "viewmodels/player/VODPlayerViewModel.h"

#include "viewmodels/player/SeasonBookmarks.h"

#include "api/ApiError.h"
#include "extensions/DateExtensions.h"
#include "extensions/TimeIntervalExtensions.h"
#include "helpers/PlayerItemHelper.h"
#include "platform/media/MediaAddress.h"
#include "services/AppServices.h"

#include <QDebug>
#include <QTimer>

#include <cmath>

namespace quenvia {

namespace {

// At most this many attempts of one start: the first and two repeats.
constexpr int startAttempts = 3;
constexpr const char *itemErrorLine = "playNext. AVPlayer current item error: ";
constexpr std::chrono::milliseconds episodesPanelPauseDelay{300};

// Keeps one entry per track, with nullopt for an empty language, so an index found in the result
// is also the engine's track index. Tracks "en", "" and "ru" give en, nullopt, ru, and the Russian
// one is still number 2.
std::vector<std::optional<QString>> trackLanguages(const QList<PlaybackAudioTrack> &tracks)
{
    std::vector<std::optional<QString>> languages;
    for (const auto &track : tracks)
        languages.push_back(track.language.isEmpty() ? std::nullopt : std::optional<QString>(track.language));
    return languages;
}

// The Russian track is the default wherever the item has one.
PlaybackLoadOptions russianFirst()
{
    return {QStringLiteral("ru")};
}

// False for NaN and infinity as well as for zero and negatives, so a duration that passes can be
// divided by and compared with.
bool isFinitePositive(double value)
{
    return std::isfinite(value) && value > 0;
}

} // namespace

// The engine is created without a parent on purpose: the constructor below then adopts it, and it
// is destroyed with the view model.
VODPlayerViewModel::VODPlayerViewModel(QObject *parent)
    : VODPlayerViewModel(AppServices::current().createEngine(nullptr), VODPlayerCalls::from(AppServices::current()),
                         parent)
{
}

// The reporter and the complaints are built from m_calls, not from the moved-from parameter. This
// relies on m_calls being declared before them in the class, since members are initialised in
// declaration order.
VODPlayerViewModel::VODPlayerViewModel(PlaybackEngine *engine, VODPlayerCalls calls, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_calls(std::move(calls))
    , m_reporter(new VODPlayerProgressReporter(engine, m_calls.saveBookmark, m_calls.setWatched, this))
    , m_complaints(new VODPlayerComplaints(m_calls.sendComplaint, this))
    , m_seasons(new EpisodeSeasonsModel(this))
{
    Q_ASSERT(m_engine);
    // An engine that already has a parent keeps it, and its lifetime stays with that parent.
    if (!m_engine->parent())
        m_engine->setParent(this);
    // While paused no tick runs: the shown time and duration follow the engine's reports.
    connect(m_engine, &PlaybackEngine::durationChanged, this, &VODPlayerViewModel::followEngine);
    connect(m_engine, &PlaybackEngine::currentTimeChanged, this, &VODPlayerViewModel::followEngine);
}

VODPlayerViewModel::~VODPlayerViewModel()
{
    // Before the engine (a child as well) can go: the reporter reads its position.
    m_reporter->leave();
}

// The QPointer is tested first: it turns null when the view model is destroyed, and m_session may
// not be read after that. A false result means the caller has to return without touching members.
bool VODPlayerViewModel::isCurrent(const QPointer<VODPlayerViewModel> &self, quint64 session)
{
    return self && self->m_session == session;
}

QString VODPlayerViewModel::playbackErrorText()
{
    return QStringLiteral("Ошибка воспроизведения. Попробуйте позже");
}

QString VODPlayerViewModel::noRightsText()
{
    return QStringLiteral("У вас нет прав на просмотр");
}

QStringList VODPlayerViewModel::complaintReasons()
{
    return VODPlayerComplaints::reasons();
}

QString VODPlayerViewModel::assetIdText() const
{
    return m_asset ? m_asset->id.toString(QUuid::WithoutBraces) : QString();
}

QString VODPlayerViewModel::seasonIdText() const
{
    return m_asset && m_asset->season ? m_asset->season->id.toString(QUuid::WithoutBraces) : QString();
}

QString VODPlayerViewModel::positionText() const
{
    return m_item.positionText();
}

QString VODPlayerViewModel::timeLeftText() const
{
    return TimeIntervalExtensions::hoursMinutesSeconds(m_item.timeLeft);
}

// ---- start ----

QCoro::Task<std::optional<AssetDto>> VODPlayerViewModel::fetchAsset(QUuid assetId)
{
    // A failed fetch becomes nullopt, which the callers treat as a failed step. The co_await has
    // to stay inside the try; handing the task on unawaited would let its exception surface in the
    // caller.
    try {
        co_return co_await m_calls.getAsset(this, assetId);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

// Needs m_asset to be set, and may replace it with the refetched asset, so callers read *m_asset
// afterwards and not their own earlier copy. For every result but ended and playable the error
// message is already set on return.
QCoro::Task<VODPlayerViewModel::AddressCheck> VODPlayerViewModel::ensureAddress(quint64 session, QUuid assetId)
{
    QPointer<VODPlayerViewModel> self(this);
    if (m_asset->contentUrl.value_or(QString()).isEmpty()) {
        co_await m_calls.refreshToken();
        if (!isCurrent(self, session))
            co_return AddressCheck::ended;
        // Fetched after the refresh has finished, so that the second request is made with the
        // renewed token. There is one refetch per call; further repeats are up to the caller.
        const auto again = co_await fetchAsset(assetId);
        if (!isCurrent(self, session))
            co_return AddressCheck::ended;
        if (!again) {
            setErrorMessage(playbackErrorText());
            co_return AddressCheck::retry;
        }
        setAsset(*again);
    }
    // An empty address after the refetch is no right to watch either, not a black screen.
    if (m_asset->contentUrl.value_or(QString()).isEmpty()) {
        // The purchase flag is raised just for a viewer without a subscription; the message about
        // missing rights is shown in both cases.
        if (!m_calls.hasSubscription())
            setNeedPurchase();
        setErrorMessage(noRightsText());
        co_return AddressCheck::noRights;
    }
    co_return AddressCheck::playable;
}

QCoro::Task<> VODPlayerViewModel::startPlayback(QUuid assetId)
{
    QPointer<VODPlayerViewModel> self(this);
    // Raising the number first ends whatever was under way: a start waiting as session 4 wakes up
    // to find 5 and returns without loading anything over this one.
    const quint64 session = ++m_session;
    m_started = false;
    setPictureShown(false);
    // A new start forgets the earlier failure, so the tick may again move on to that next asset by
    // itself.
    m_playNextFailedFor.reset();
    for (int attempt = 1;; ++attempt) {
        const bool lastAttempt = attempt >= startAttempts;
        const auto asset = co_await fetchAsset(assetId);
        if (!isCurrent(self, session))
            co_return;
        if (!asset) {
            // Shown while attempts remain, too; a later attempt that succeeds clears it with the
            // empty message at the end of the loop.
            setErrorMessage(playbackErrorText());
            if (lastAttempt)
                co_return;
            continue;
        }
        setAsset(*asset);

        std::optional<BookmarkDto> bookmark;
        bool bookmarkReadFailed = false;
        try {
            const auto bookmarks = co_await m_calls.getBookmarks(this, assetId);
            if (!isCurrent(self, session))
                co_return;
            bookmark = VODPlayerRules::newestBookmark(bookmarks, assetId);
        } catch (const std::exception &) {
            // Failed bookmark reads do not use up an attempt: playback goes on from the beginning,
            // and the reporter is told through bookmarkReadFailed. The session is checked here as
            // well, because the wait may end by throwing.
            if (!isCurrent(self, session))
                co_return;
            qInfo().noquote() << "Error when load bookmark";
            bookmarkReadFailed = true;
        }

        const AddressCheck check = co_await ensureAddress(session, assetId);
        // Missing rights end the start at once, whatever attempts are left, since ensureAddress
        // has already refreshed the token and fetched again. Only a failed refetch is worth
        // another round.
        if (check == AddressCheck::ended || check == AddressCheck::noRights)
            co_return;
        if (check == AddressCheck::retry) {
            if (lastAttempt)
                co_return;
            continue;
        }

        // Taken from m_asset because ensureAddress may have put a newer asset with an address
        // there; the local one can still be without it.
        fillItem(*m_asset);
        const auto url = PlayerItemHelper::contentURL(m_item.streamUrl);
        qInfo().noquote() << "Stream url: " + (url ? loggableAddress(*url) : QStringLiteral("(not an http or https address)"));
        // The item loads paused; with a bookmark it waits for its duration to tell where to start.
        m_engine->load(url.value_or(QUrl()), russianFirst());
        if (!bookmark)
            m_engine->play();

        // At most loadBound, 30 seconds, is spent here per attempt, so three hanging loads take
        // about 90 seconds before the error is shown.
        const auto outcome = co_await m_engine->waitUntilLoaded(loadBound);
        if (!isCurrent(self, session))
            co_return;
        if (outcome != PlaybackEngine::LoadOutcome::loaded) {
            qInfo().noquote() << itemErrorLine + m_engine->itemError();
            if (lastAttempt) {
                // Never a black screen: the last failure says so.
                setErrorMessage(playbackErrorText());
                co_return;
            }
            continue;
        }
        if (bookmark)
            resumeAt(*bookmark);
        else
            setPictureShown(true);
        // The reporter begins after resumeAt has issued its seek, and m_started opens the remote's
        // commands just after that. A failed attempt reaches neither, so no item that did not load
        // is reported on.
        m_reporter->begin(m_item.id, bookmarkReadFailed);
        m_started = true;
        loadAudioTracks();
        setErrorMessage(QString());
        refreshDuration();
        Q_EMIT playbackStarted();
        co_return;
    }
}

// Called with the item loaded, as the duration decides where to start, and before m_started is
// set. That is why it uses the engine's play directly: this class's play() would return without
// doing anything.
void VODPlayerViewModel::resumeAt(const BookmarkDto &bookmark)
{
    if (!VODPlayerRules::resumesAt(bookmark.position, m_engine->duration())) {
        m_engine->play();
        setPictureShown(true);
        return;
    }
    // The task starts running at the call and is not awaited here, so the question below can open
    // while the seek is still on its way.
    showPictureOnLanding(m_engine->seek(double(bookmark.position)));
    if (VODPlayerRules::asksToContinue(bookmark.createdDate, QDateTime::currentDateTime()))
        setLayer(&VODPlayerLayers::continueWatchDialog, true);
    else
        m_engine->play();
}

// Takes the seek by value so that the task lives in this coroutine's frame. The session number is
// read before the first wait; a seek that lands after another start leaves that start's picture
// hidden.
QCoro::Task<> VODPlayerViewModel::showPictureOnLanding(QCoro::Task<bool> seek)
{
    QPointer<VODPlayerViewModel> self(this);
    const quint64 session = m_session;
    co_await std::move(seek);
    // Landed or not, the picture is what the engine has now.
    if (isCurrent(self, session))
        setPictureShown(true);
}

void VODPlayerViewModel::setPictureShown(bool shown)
{
    if (m_isPictureShown == shown)
        return;
    m_isPictureShown = shown;
    Q_EMIT pictureShownChanged();
}

void VODPlayerViewModel::start(const QString &assetId)
{
    const QUuid id = QUuid::fromString(assetId);
    if (!id.isNull())
        startPlayback(id);
}

void VODPlayerViewModel::setAsset(const AssetDto &asset)
{
    m_asset = asset;
    Q_EMIT assetChanged();
}

// Copies the asset into the shown item but leaves currentProgress, timeLeft and the play state
// alone; playNext zeroes the progress itself.
void VODPlayerViewModel::fillItem(const AssetDto &asset)
{
    const auto titles = VODPlayerRules::titles(asset);
    m_item.title = titles.title;
    if (titles.subTitle)
        m_item.subTitle = titles.subTitle;
    m_item.id = asset.id;
    m_item.uri = asset.uri;
    m_item.streamUrl = asset.contentUrl.value_or(QString());
    m_item.nextAssetId = asset.next ? std::optional<QUuid>(asset.next->id) : std::nullopt;
    // Zero stands for "not known yet": refreshDuration then accepts whatever the engine reports
    // first, instead of holding on to the previous item's length.
    m_item.duration = 0;
    Q_EMIT itemChanged();
    Q_EMIT progressChanged();
}

void VODPlayerViewModel::setErrorMessage(const QString &text)
{
    if (m_errorMessage == text)
        return;
    m_errorMessage = text;
    Q_EMIT errorMessageChanged();
}

// The flag goes up once and is not lowered again by this class, so the signal is emitted at most
// once.
void VODPlayerViewModel::setNeedPurchase()
{
    if (m_isNeedPurchase)
        return;
    m_isNeedPurchase = true;
    Q_EMIT isNeedPurchaseChanged();
}

// ---- audio tracks ----

void VODPlayerViewModel::loadAudioTracks()
{
    // Runs after the load has succeeded. The load options already ask for Russian, so the track is
    // switched here just when the engine has ended up on another one.
    const auto tracks = m_engine->audioTracks();
    const auto languages = trackLanguages(tracks);
    const auto russian = VODPlayerRules::defaultAudioTrack(languages);
    if (russian && m_engine->selectedAudioTrack() != *russian)
        m_engine->selectAudioTrack(*russian);
    m_audioTracks = VODPlayerRules::audioTrackTitles(languages);
    m_selectedTrack = russian.value_or(0);
    Q_EMIT audioTracksChanged();
}

void VODPlayerViewModel::selectAudioTrack(int index)
{
    // The index comes from the screen and is checked against the engine's present tracks, not
    // against the stored titles; a negative or too large one is dropped.
    if (!m_started || !m_engine->isLoaded() || index < 0 || index >= m_engine->audioTracks().size())
        return;
    m_engine->selectAudioTrack(index);
    if (m_selectedTrack != index) {
        m_selectedTrack = index;
        Q_EMIT audioTracksChanged();
    }
}

// ---- progress ----

void VODPlayerViewModel::refreshDuration()
{
    if (!m_engine->hasItem())
        return;
    const double duration = m_engine->duration();
    // A stream's duration can be refined once it plays: a known one follows the engine's, so the
    // slider's fraction and its clock texts use the same duration as the jumps.
    const bool known = m_item.duration != 0 && !std::isnan(m_item.duration);
    // NaN, infinity or zero from the engine does not wipe out a known duration: with 5400 stored,
    // a passing NaN leaves 5400.
    if (known && !isFinitePositive(duration))
        return;
    // NaN never equals itself, so without the second test an unknown duration would emit
    // progressChanged on every call.
    if (m_item.duration == duration || (std::isnan(duration) && std::isnan(m_item.duration)))
        return;
    m_item.duration = duration;
    Q_EMIT progressChanged();
}

// The position is taken over just while paused, as the tick does that during playback; the
// duration is followed in both states.
void VODPlayerViewModel::followEngine()
{
    refreshDuration();
    if (m_started && m_item.playerState == PlayerState::pause && m_item.applyPosition(m_engine->currentTime()))
        Q_EMIT progressChanged();
}

// Values that are not finite are dropped as a pair, so the fraction and the time left do not come
// from different moments.
void VODPlayerViewModel::setProgress(double currentProgress, double timeLeft)
{
    if (!std::isfinite(currentProgress) || !std::isfinite(timeLeft))
        return;
    m_item.currentProgress = currentProgress;
    m_item.timeLeft = timeLeft;
    Q_EMIT progressChanged();
}

// Leaves before the reporter when the item is paused, has failed or gives a time applyPosition
// refuses, so such ticks do not count toward the next bookmark save.
QCoro::Task<> VODPlayerViewModel::updateProgress()
{
    if (m_item.playerState == PlayerState::pause)
        co_return;
    if (m_engine->itemStatus() == PlaybackEngine::ItemStatus::failed)
        co_return;
    // Read once and used for both the item and the reporter, so the saved position is the one the
    // screen was given.
    const double time = m_engine->currentTime();
    refreshDuration();
    if (!m_item.applyPosition(time))
        co_return;
    Q_EMIT progressChanged();
    co_await m_reporter->tick(time, m_item.duration);
}

void VODPlayerViewModel::tick()
{
    updateProgress();
}

std::optional<double> VODPlayerViewModel::jumpStart() const
{
    if (!m_started || !m_engine->hasItem())
        return std::nullopt;
    const double time = m_engine->currentTime();
    const double duration = m_engine->duration();
    if (!std::isfinite(time) || !isFinitePositive(duration))
        return std::nullopt;
    return time;
}

// ---- next episode ----

QCoro::Task<> VODPlayerViewModel::playNext()
{
    // The tick calls this again each second while the progress stands at the end; the running flag
    // turns those calls away until the current one is through.
    if (!m_item.nextAssetId || m_playNextRunning)
        co_return;
    QPointer<VODPlayerViewModel> self(this);
    const quint64 session = m_session;
    const QUuid nextId = *m_item.nextAssetId;
    m_playNextRunning = true;
    const auto asset = co_await fetchAsset(nextId);
    if (!self)
        co_return;
    // Lowered before the session test: a new start raises m_session without touching this flag,
    // and returning with it still up would block each later next episode.
    m_playNextRunning = false;
    if (m_session != session)
        co_return;
    if (!asset) {
        // Remembered for screenTick, which then stops trying this asset. playNext itself does not
        // look at it, so next() can still try again.
        m_playNextFailedFor = nextId;
        setErrorMessage(playbackErrorText());
        co_return;
    }
    setAsset(*asset);
    m_playNextRunning = true;
    const AddressCheck check = co_await ensureAddress(session, nextId);
    if (!self)
        co_return;
    m_playNextRunning = false;
    if (check != AddressCheck::playable) {
        // An ended session is no failure of the asset, so it is not marked; a refused or failed
        // address is, and the current item goes on being the engine's.
        if (check != AddressCheck::ended)
            m_playNextFailedFor = nextId;
        co_return;
    }

    // The episode that ends keeps its position before the next one replaces it.
    m_reporter->leave();
    // Raised as late as this so that the episode still playing keeps its session while the next
    // one is being fetched. From here its late seeks change nothing.
    const quint64 nextSession = ++m_session;
    m_started = false;
    setPictureShown(false);
    fillItem(*m_asset);
    // The old fraction has to go at once: left at 0.99 or more, it would make the next screenTick
    // apply the end rule to the episode that is just loading.
    setProgress(0, m_item.timeLeft);
    const auto url = PlayerItemHelper::contentURL(m_item.streamUrl);
    m_engine->load(url.value_or(QUrl()), russianFirst());
    // No bookmark is read for a next episode, so it can play from its start without waiting for
    // the duration, and the reporter is later told of no failed read.
    m_engine->play();
    m_playNextRunning = true;
    const auto outcome = co_await m_engine->waitUntilLoaded(loadBound);
    if (!self)
        co_return;
    m_playNextRunning = false;
    if (m_session != nextSession)
        co_return;
    if (outcome != PlaybackEngine::LoadOutcome::loaded) {
        qInfo().noquote() << itemErrorLine + m_engine->itemError();
        m_playNextFailedFor = nextId;
        setErrorMessage(playbackErrorText());
        co_return;
    }
    m_reporter->begin(m_item.id, false);
    m_started = true;
    setPictureShown(true);
    loadAudioTracks();
    setErrorMessage(QString());
    refreshDuration();
    Q_EMIT playbackStarted();
}

void VODPlayerViewModel::next()
{
    playNext();
}

// ---- transport ----

void VODPlayerViewModel::play()
{
    if (!m_started)
        return;
    // A position chosen by swipes while paused is carried out here. A pending 0.25 of 5400 seconds
    // seeks to 1350; with an unknown duration there is no seek, and playback goes on from where it
    // stands. The pending position is dropped in either case.
    if (m_item.nextProgressPosition) {
        refreshDuration();
        if (const auto target = VODPlayerRules::wholeSeconds(*m_item.nextProgressPosition * m_item.duration);
            target && isFinitePositive(m_item.duration))
            m_engine->seek(double(*target));
    }
    hideOverlays();
    m_engine->play();
    m_item.nextProgressPosition.reset();
    m_item.playerState = PlayerState::play;
    Q_EMIT progressChanged();
    Q_EMIT itemChanged();
}

void VODPlayerViewModel::pause()
{
    if (!m_started)
        return;
    m_engine->pause();
    m_item.playerState = PlayerState::pause;
    auto layers = m_layers;
    layers.showPaused();
    setLayers(layers);
    Q_EMIT itemChanged();
    // Comes after the state is set to pause, because followEngine takes over the position in that
    // state alone; it brings the shown time up to the moment of the pause.
    followEngine();
}

void VODPlayerViewModel::stop()
{
    // The order matters: the reporter reads the engine's position, so it has to finish before the
    // engine stops. Raising the session then makes waiting starts and loads return, and clearing
    // the running flag lets a later playNext through.
    m_reporter->leave();
    ++m_session;
    m_started = false;
    m_playNextRunning = false;
    m_engine->pause();
    m_engine->stop();
}

void VODPlayerViewModel::hideOverlays()
{
    auto layers = m_layers;
    layers.hideOverlays();
    setLayers(layers);
}

QCoro::Task<> VODPlayerViewModel::seek(qint64 seconds)
{
    if (!m_started)
        co_return;
    co_await m_engine->seek(double(seconds));
}

void VODPlayerViewModel::seekTo(int seconds)
{
    seek(seconds);
}

// Jumps from the whole second: at 80.6 of 100 the target is 90. At 95.7 less than ten seconds
// remain, so nothing happens, and a jump cannot set off the end of the asset.
void VODPlayerViewModel::seekForward()
{
    refreshDuration();
    const auto time = jumpStart();
    if (!time)
        return;
    const double duration = m_engine->duration();
    if (duration - *time <= VODPlayerRules::jumpSeconds)
        return;
    const double target = double(*VODPlayerRules::wholeSeconds(*time) + VODPlayerRules::jumpSeconds);
    jumpTo(target);
    // The question asked over a paused picture keeps it paused.
    if (!m_layers.playerOverlay && !m_layers.continueWatchDialog)
        m_engine->play();
}

void VODPlayerViewModel::seekBackward()
{
    refreshDuration();
    const auto time = jumpStart();
    if (!time)
        return;
    const double duration = m_engine->duration();
    // At 25.9 seconds the target is 15, while at 10 or below it is the very beginning. There the
    // item shows 0 right away, without waiting for the seek to land.
    if (*time - VODPlayerRules::jumpSeconds > 0) {
        jumpTo(double(*VODPlayerRules::wholeSeconds(*time) - VODPlayerRules::jumpSeconds));
    } else {
        auto landed = m_engine->seek(0);
        setProgress(0, duration);
        followLandedSeek(std::move(landed));
    }
}

void VODPlayerViewModel::jumpTo(double target)
{
    auto landed = m_engine->seek(target);
    // Until the jump lands the item shows where the player stands; the landing (or the next tick) moves it.
    const double time = m_engine->currentTime();
    const double duration = m_engine->duration();
    // At 30 of 120 seconds this shows 0.25 with 90 left.
    setProgress(time / duration, duration - time);
    followLandedSeek(std::move(landed));
}

QCoro::Task<> VODPlayerViewModel::followLandedSeek(QCoro::Task<bool> seek)
{
    QPointer<VODPlayerViewModel> self(this);
    const quint64 session = m_session;
    const bool landed = co_await std::move(seek);
    // Unlike the picture, which appears whatever the seek answers, the progress moves just for a
    // seek that landed in the session it was made in.
    if (!landed || !isCurrent(self, session))
        co_return;
    // Also while paused, when no tick runs.
    if (m_item.applyPosition(m_engine->currentTime()))
        Q_EMIT progressChanged();
}

void VODPlayerViewModel::swipeSeek(double velocity)
{
    if (!m_started || m_item.playerState != PlayerState::pause)
        return;
    refreshDuration();
    // Swipes add up, each starting from the pending position: from 0.40, two swipes of velocity
    // 600 give 0.46 and then 0.52. The engine stays where it is until play().
    const double base = m_item.nextProgressPosition.value_or(m_item.currentProgress);
    const auto target = VODPlayerRules::swipeTarget(base, velocity);
    if (!target)
        return;
    m_item.nextProgressPosition = *target;
    Q_EMIT progressChanged();
}

// ---- seasons ----

QCoro::Task<> VODPlayerViewModel::loadSeasons()
{
    if (!m_asset || !m_asset->serial) {
        qInfo().noquote() << "Serial does not exist in episode";
        co_return;
    }
    QPointer<VODPlayerViewModel> self(this);
    // Season loads have their own number, apart from the playback session, so opening the panel
    // twice lets just the later load fill the model. A load that fails leaves the seasons shown
    // before.
    const quint64 load = ++m_seasonsLoad;
    const QUuid serialId = m_asset->serial->id;
    const auto serial = co_await fetchAsset(serialId);
    if (!self || load != m_seasonsLoad)
        co_return;
    if (!serial) {
        qInfo().noquote() << "Error when load serial";
        co_return;
    }
    auto seasons = VODPlayerRules::episodeSeasons(*serial);
    if (!seasons) {
        qInfo().noquote() << "EpisodeIds does not exist";
        co_return;
    }
    const auto bookmarks = co_await m_calls.seriesBookmarks(this, serialId);
    if (!self || load != m_seasonsLoad)
        co_return;
    // Bookmarks are merged in before the model gets the seasons, so the cards appear with their
    // progress already set.
    applySeasonBookmarks(*seasons, bookmarks);
    const bool had = hasSeasons();
    m_seasons->setSeasons(std::move(*seasons));
    if (had != hasSeasons())
        Q_EMIT seasonsChanged();
}

void VODPlayerViewModel::showEpisodes()
{
    setShowEpisodes(true);
    loadSeasons();
}

// ---- complaints ----

QCoro::Task<bool> VODPlayerViewModel::sendComplaint(ComplaintType type)
{
    // Goes by m_item, not m_asset: while playNext checks an address, m_asset is already the next
    // episode but m_item is still the one being watched.
    return m_complaints->send(m_item.id, type);
}

void VODPlayerViewModel::complain(int reasonIndex)
{
    // An index without a reason sends nothing and leaves the dialog open.
    const auto type = VODPlayerComplaints::type(reasonIndex);
    if (!type)
        return;
    sendComplaint(*type);
    setComplaintDialog(false);
}

// ---- the screen's commands ----

void VODPlayerViewModel::screenTick()
{
    if (m_layers.bitrate && m_engine->hasItem()) {
        qInfo().noquote() << "inside player events";
        const double bitrate = m_engine->indicatedBitrate();
        // A negative or non-finite sample keeps the last read-out; 5242880 bits per second gives
        // 5.
        if (const auto megabits = VODPlayerRules::bitrateMegabits(bitrate)) {
            qInfo().noquote() << "current bitrate " + QString::number(bitrate, 'g', 12);
            if (m_currentBitrate != *megabits) {
                m_currentBitrate = *megabits;
                Q_EMIT currentBitrateChanged();
            }
        }
    }
    // The end rule looks at the progress as it stood before this tick's update.
    const double progress = m_item.currentProgress;
    // While the question or the overlay is up the progress is not updated, yet the end rule below
    // still runs on the last value.
    if (!m_layers.continueWatchDialog && !m_layers.playerOverlay)
        updateProgress();
    // If this tick moves the progress from 0.985 to 0.991, the rule still sees 0.985 and answers
    // none; the asset ends on the following tick.
    switch (VODPlayerRules::endAction(progress, m_item.nextAssetId.has_value())) {
    case VODPlayerEndAction::none:
        break;
    case VODPlayerEndAction::close:
        Q_EMIT leaveRequested();
        break;
    case VODPlayerEndAction::playNext:
        // A failed next episode is not tried again on every tick.
        if (m_playNextFailedFor != m_item.nextAssetId)
            playNext();
        break;
    }
}

void VODPlayerViewModel::back()
{
    auto layers = m_layers;
    const auto action = layers.back();
    // The new layers are stored before the action runs, because play() and pause() start from
    // m_layers and would otherwise have their own changes overwritten.
    setLayers(layers);
    act(action);
}

void VODPlayerViewModel::moveCommand(bool forward, bool progressBarFocused)
{
    act(m_layers.move(forward, progressBarFocused));
}

void VODPlayerViewModel::playPauseCommand()
{
    act(m_layers.playPause());
}

void VODPlayerViewModel::swipe(double velocity, bool progressBarFocused)
{
    if (m_layers.swipe(progressBarFocused) == VODPlayerLayers::Action::swipeSeek)
        swipeSeek(velocity);
}

void VODPlayerViewModel::act(VODPlayerLayers::Action action)
{
    switch (action) {
    case VODPlayerLayers::Action::none:
    // Nothing to do here, as an action carries no velocity; swipe() handles this one itself.
    case VODPlayerLayers::Action::swipeSeek:
        break;
    case VODPlayerLayers::Action::play:
        play();
        break;
    case VODPlayerLayers::Action::pause:
        pause();
        break;
    case VODPlayerLayers::Action::pauseAfterPanel:
        // With this as the context object the timer is dropped if the view model goes first, and a
        // stop() within the 300 ms makes the late pause() return at once.
        QTimer::singleShot(episodesPanelPauseDelay, this, [this] { pause(); });
        break;
    case VODPlayerLayers::Action::leave:
        Q_EMIT leaveRequested();
        break;
    case VODPlayerLayers::Action::seekBackward:
        seekBackward();
        break;
    case VODPlayerLayers::Action::seekForward:
        seekForward();
        break;
    }
}

// ---- layers ----

void VODPlayerViewModel::setLayers(const VODPlayerLayers &layers)
{
    // Callers change a copy and hand it over whole, so a command that touches several layers emits
    // one signal, and one that changes nothing emits none.
    if (m_layers == layers)
        return;
    m_layers = layers;
    Q_EMIT layersChanged();
}

void VODPlayerViewModel::setLayer(bool VODPlayerLayers::*layer, bool shown)
{
    auto layers = m_layers;
    layers.*layer = shown;
    setLayers(layers);
}

void VODPlayerViewModel::setShowPlayerOverlay(bool shown) { setLayer(&VODPlayerLayers::playerOverlay, shown); }
void VODPlayerViewModel::setShowControlsPanel(bool shown) { setLayer(&VODPlayerLayers::controlsPanel, shown); }
void VODPlayerViewModel::setComplaintDialog(bool shown) { setLayer(&VODPlayerLayers::complaintDialog, shown); }
void VODPlayerViewModel::setAudioTracksDialog(bool shown) { setLayer(&VODPlayerLayers::audioTracksDialog, shown); }
void VODPlayerViewModel::setShowBitrate(bool shown) { setLayer(&VODPlayerLayers::bitrate, shown); }
void VODPlayerViewModel::setShowEpisodes(bool shown) { setLayer(&VODPlayerLayers::episodes, shown); }

} // namespace quenvia
