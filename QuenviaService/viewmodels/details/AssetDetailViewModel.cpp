/*
 * Drives the detail page of one film or series: it loads the asset with its episode to play,
 * favourite flag and related rows, and decides what a press on play or on the star does. appear
 * starts a load, runLoad gathers the parts one after another, and setState publishes the finished
 * model and fills the rows. m_generation ties each run to the latest load, so an older run stops
 * when it resumes. The favourite flag is kept beside the state, because runToggle changes it
 * without a new load.
 */
#include "viewmodels/details/AssetDetailViewModel.h"

#include "viewmodels/details/AssetDetailMapper.h"
#include "viewmodels/details/EpisodeToPlay.h"
#include "api/AssetApiClient.h"
#include "services/AuthService.h"
#include "services/FavoritesService.h"
#include "storage/IdentityChanges.h"
#include "storage/TokenStore.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace quenvia {

namespace {

// Related titles asked for per row.
constexpr qint64 relatedTake = 12;

bool listHolds(const std::optional<std::vector<FavoritesDto>> &favorites, const QUuid &id)
{
    // A missing list counts as not holding the id.
    return favorites && std::any_of(favorites->begin(), favorites->end(),
                                    [&](const FavoritesDto &entry) { return entry.id == id; });
}

// An ApiError or other standard exception ends as none instead of leaving the coroutine, so a
// failed related row does not fail the page. A cancelled request gives none too, but without a log
// line.
QCoro::Task<std::optional<std::vector<AssetModel>>> related(QObject *owner, QUuid id, AssetRelationType relation)
{
    try {
        auto page = co_await AssetApiClient(owner).getRelated(id, relation, 0, relatedTake);
        // An answer longer than asked for keeps what was asked for.
        if (qint64(page.items.size()) > relatedTake)
            page.items.erase(page.items.begin() + relatedTake, page.items.end());
        co_return AssetDetailMapper::posterModels(page.items);
    } catch (const ApiError &error) {
        if (error.kind() != ApiError::Kind::cancelled)
            qInfo().noquote() << "Error when load related";
    } catch (const std::exception &) {
        qInfo().noquote() << "Error when load related";
    }
    co_return std::nullopt;
}

} // namespace

AssetDetailViewModel::AssetDetailViewModel(Kind kind, QUuid id, QObject *parent)
    : QObject(parent), m_id(id), m_kind(kind), m_persons(new PersonRowModel(this)),
      m_sequels(new AssetRowModel(this)), m_similar(new AssetRowModel(this)),
      m_identityGeneration(TokenStore::identityGeneration())
{
    connect(&IdentityChanges::instance(), &IdentityChanges::identityChanged, this,
            [this](const IdentityChange &change) {
                // The comparison uses the generation noted by the last load, or by the constructor
                // before any load. The change is only passed on as a signal here; appear is what
                // loads again.
                if (IdentityChanges::concerns(change, m_identityGeneration))
                    Q_EMIT identityChanged();
            });
}

void AssetDetailViewModel::setAssetId(const QString &id)
{
    // Text that is not a UUID parses to the null id. A new id starts no load by itself; appear
    // passes m_id along when it starts one.
    const QUuid parsed = QUuid::fromString(id);
    if (parsed == m_id)
        return;
    m_id = parsed;
    Q_EMIT assetIdChanged();
}

QString AssetDetailViewModel::title() const
{
    return model() ? model()->title : QString();
}

bool AssetDetailViewModel::hasDescription() const
{
    return model() && model()->descriptionText;
}

QString AssetDetailViewModel::descriptionText() const
{
    return model() ? model()->descriptionText.value_or(QString()) : QString();
}

QString AssetDetailViewModel::countries() const
{
    return model() ? model()->countries.value_or(QString()) : QString();
}

QString AssetDetailViewModel::genres() const
{
    return model() ? model()->genres.value_or(QString()) : QString();
}

int AssetDetailViewModel::releaseYear() const
{
    // -1 stands for an unknown year, also while nothing is loaded.
    return model() && model()->releaseYear ? int(*model()->releaseYear) : -1;
}

QString AssetDetailViewModel::ageText() const
{
    return model() && model()->mpaaRating ? ageLabel(*model()->mpaaRating) : QString();
}

double AssetDetailViewModel::kinopoiskRating() const
{
    // NaN marks an absent rating, which keeps it apart from a real rating of 0.
    return model() ? model()->kinopoiskRating.value_or(std::nan("")) : std::nan("");
}

double AssetDetailViewModel::imdbRating() const
{
    return model() ? model()->imdbRating.value_or(std::nan("")) : std::nan("");
}

int AssetDetailViewModel::duration() const
{
    // For a film these are the whole minutes stored by AssetDetailMapper; -1 stands for no
    // duration.
    return model() && model()->duration ? int(*model()->duration) : -1;
}

QString AssetDetailViewModel::backgroundUrl() const
{
    return model() && model()->background ? model()->background->url.toString() : QString();
}

int AssetDetailViewModel::seasonCount() const
{
    // -1 means that there is no season list, while 0 means a loaded series without seasons.
    return model() && model()->seasons ? int(model()->seasons->size()) : -1;
}

QString AssetDetailViewModel::playTitle() const
{
    const AssetModel *loaded = model();
    // An episode with an empty title gets the general label too, so the button is not left blank.
    if (loaded && loaded->episodeToPlay && !loaded->episodeToPlay->title.isEmpty())
        return loaded->episodeToPlay->title;
    return QStringLiteral("Смотреть");
}

bool AssetDetailViewModel::needsTokenRefresh(const QDateTime &checkSubscriptionUntil, const QDateTime &now)
{
    // The comparison is strict: with a limit of 12:05 a refresh is needed at 12:00 but no longer
    // at 12:05. An invalid date means no refresh.
    return checkSubscriptionUntil.isValid() && checkSubscriptionUntil > now;
}

void AssetDetailViewModel::appear(const QDateTime &checkSubscriptionUntil)
{
    // Only a load from Idle may refresh the token first. A loaded page loads again after
    // playTapped has asked for it or when the identity generation has moved on since the last
    // load. Loading and Failed are left alone, so showing the page again neither doubles a running
    // load nor repeats a failed one.
    if (m_state.isIdle())
        load(m_id, needsTokenRefresh(checkSubscriptionUntil));
    else if ((m_needsReload || m_identityGeneration != TokenStore::identityGeneration())
             && m_state.status() == ViewModelStatus::Loaded)
        load(m_id, false);
}

void AssetDetailViewModel::retry()
{
    // Going back to Idle starts no load here; the next call of appear does.
    if (m_state.status() == ViewModelStatus::Failed)
        setState(ViewModelState<AssetModel>::idle());
}

void AssetDetailViewModel::load(QUuid id, bool refreshToken)
{
    // Only an idle page turns to Loading, so a reload leaves the old model on screen until the new
    // one arrives or the load fails.
    if (m_state.isIdle())
        setState(ViewModelState<AssetModel>::loading());
    // Noted before the first request: if the identity changes while the load runs, the numbers
    // differ and the next appear loads again.
    m_identityGeneration = TokenStore::identityGeneration();
    // Raising the number makes earlier runs stale. The task starts right away and is not awaited;
    // it reports through setState.
    runLoad(this, ++m_generation, m_kind, id, refreshToken);
}

QCoro::Task<void> AssetDetailViewModel::runLoad(QPointer<AssetDetailViewModel> self, quint64 generation, Kind kind,
                                                QUuid id, bool refreshToken)
{
    // The view model may be destroyed or start a newer load during an await, so each co_await
    // below is followed by this check before self is used again. The null test must come first.
    // The references point into the coroutine frame and stay valid across suspensions.
    const auto current = [&] { return self && self->m_generation == generation; };
    if (refreshToken) {
        // The outcome does not matter: the asset is asked for either way.
        co_await AuthService::refreshToken();
        if (!current())
            co_return;
    }

    AssetModel model;
    try {
        const AssetDto record = co_await AssetApiClient(self.data()).getAsset(id);
        if (!current())
            co_return;
        model = kind == Kind::movie ? AssetDetailMapper::movieModel(record) : AssetDetailMapper::serialModel(record);
    } catch (...) {
        // A stale run must not put a failure over the state of a newer load.
        if (!current())
            co_return;
        qInfo().noquote() << (kind == Kind::movie ? "Error when load movie" : "Error when load serial");
        // This also replaces the loaded state when a reload fails; the row models keep their
        // cards, since setState fills them only from a model.
        self->setState(ViewModelState<AssetModel>::failed(std::current_exception()));
        co_return;
    }

    if (kind == Kind::serial) {
        model.episodeToPlay = co_await EpisodeToPlay::forSerial(model, self.data());
        if (!current())
            co_return;
    }

    const auto favorites = co_await FavoritesService(self.data()).getFavorites(false);
    if (!current())
        co_return;
    const bool favorite = listHolds(favorites, id);
    // The series' own flag stays false; the page reads the view model's.
    if (kind == Kind::movie)
        model.isFavorites = favorite;
    // While a press on the star is pending, runToggle settles the flag itself; writing it here
    // could flip the star back under the user.
    if (!self->m_favoriteBusy)
        self->setFavorites(favorite);

    model.sequels = co_await related(self.data(), id, AssetRelationType::sequel);
    if (!current())
        co_return;
    // An empty sequels list still counts as an answer and lets the similar titles be asked for;
    // only none, from a failed or cancelled request, skips them.
    if (model.sequels) {
        model.similar = co_await related(self.data(), id, AssetRelationType::similar);
        if (!current())
            co_return;
    }
    self->setState(ViewModelState<AssetModel>::loaded(std::move(model)));
}

void AssetDetailViewModel::toggleFavorite()
{
    // Without a loaded model the press does nothing. The id comes from the model on screen and not
    // from m_id, which setAssetId may have changed since.
    if (const AssetModel *loaded = model()) {
        if (m_isFavorites)
            removeFromFavorites(loaded->id);
        else
            addToFavorites(loaded->id);
    }
}

void AssetDetailViewModel::addToFavorites(QUuid id)
{
    startToggle(id, true);
}

void AssetDetailViewModel::removeFromFavorites(QUuid id)
{
    startToggle(id, false);
}

void AssetDetailViewModel::startToggle(QUuid id, bool add)
{
    // One change at a time: a press during a running change is dropped, not queued.
    if (m_favoriteBusy)
        return;
    // Read before setFavorites overwrites it; runToggle goes back to this value when no list comes
    // back.
    const bool before = m_isFavorites;
    setFavoriteBusy(true);
    // The star follows the press at once and settles when the list is back.
    setFavorites(add);
    runToggle(this, id, add, before);
}

QCoro::Task<void> AssetDetailViewModel::runToggle(QPointer<AssetDetailViewModel> self, QUuid id, bool add, bool before)
{
    const FavoritesService service(self.data());
    // Named first: g++ 12 mishandles a task temporary inside a conditional co_await.
    auto change = add ? service.addFavorite(id) : service.removeFavorite(id);
    const auto reloaded = co_await std::move(change);
    if (!self)
        co_return;
    // The reloaded list decides; without one the change is not confirmed.
    self->setFavorites(reloaded ? listHolds(reloaded, id) : before);
    // Released after the flag has settled, so a press set off by the flag's own signal is still
    // ignored.
    self->setFavoriteBusy(false);
}

AssetDetailViewModel::PlayAction AssetDetailViewModel::playTapped(bool isAuth)
{
    const AssetModel *loaded = model();
    if (!loaded)
        return PlayAction::None;
    // Sign-in is settled before the subscription: a signed-out user gets Auth even if the title is
    // unavailable as well. Either way m_needsReload is set, so the loaded page is fetched again
    // when it next appears.
    if (!isAuth || !loaded->isAvailableForPlay) {
        if (!m_needsReload) {
            m_needsReload = true;
            Q_EMIT needsReloadChanged();
        }
        return isAuth ? PlayAction::Subscriptions : PlayAction::Auth;
    }
    // A series without an episode to play has a null id here, and the press does nothing.
    return playAssetId().isNull() ? PlayAction::None : PlayAction::Play;
}

QUuid AssetDetailViewModel::playAssetId() const
{
    const AssetModel *loaded = model();
    if (!loaded)
        return {};
    if (m_kind == Kind::movie)
        return loaded->id;
    return loaded->episodeToPlay ? loaded->episodeToPlay->id : QUuid();
}

qint64 AssetDetailViewModel::playPosition() const
{
    const AssetModel *loaded = model();
    // Points at the optional inside the model, so two things can be missing: the episode, giving a
    // null pointer, and the bookmark, giving an empty optional.
    const auto *position = loaded && loaded->episodeToPlay ? &loaded->episodeToPlay->bookmarkPosition : nullptr;
    if (m_kind == Kind::movie || !position || !*position)
        return -1;
    // The first star follows the pointer, the second opens the optional. A bookmark at 0 returns
    // 0, distinct from the -1 for no position.
    return **position;
}

void AssetDetailViewModel::setState(ViewModelState<AssetModel> state)
{
    m_state = std::move(state);
    // The rows keep what is on screen until a new model replaces it.
    if (const AssetModel *loaded = model()) {
        m_persons->setRows(loaded->persons.value_or(std::vector<PersonModel>{}));
        m_sequels->setRows(loaded->sequels.value_or(std::vector<AssetModel>{}));
        m_similar->setRows(loaded->similar.value_or(std::vector<AssetModel>{}));
    }
    // Emitted after the rows are filled, so a listener that reacts to the new state finds rows
    // that match it.
    Q_EMIT stateChanged();
}

void AssetDetailViewModel::setFavorites(bool favorites)
{
    // Signals only a real change: when the reloaded list confirms the star already shown, nothing
    // is emitted.
    if (m_isFavorites == favorites)
        return;
    m_isFavorites = favorites;
    Q_EMIT isFavoritesChanged();
}

void AssetDetailViewModel::setFavoriteBusy(bool busy)
{
    if (m_favoriteBusy == busy)
        return;
    m_favoriteBusy = busy;
    Q_EMIT favoriteBusyChanged();
}

} // namespace quenvia
