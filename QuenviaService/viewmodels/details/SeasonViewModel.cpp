/*
 * Shows a series' seasons with the resume positions from its bookmarks and works out where the
 * focus starts. The source must be set before the first appearance. A load with episodes fetches
 * the bookmarks, writes them into a copy of the source seasons and then publishes rows, focus
 * place and status together. Loads are numbered, so an answer that arrives after a newer load has
 * begun is dropped.
 */
#include "viewmodels/details/SeasonViewModel.h"

#include "services/BookmarkService.h"
#include "viewmodels/player/LeavingSaves.h"
#include "viewmodels/player/SeasonBookmarks.h"


#include <algorithm>

namespace quenvia {

SeasonViewModel::SeasonViewModel(QUuid serialId, std::vector<SeasonModel> seasons, QObject *parent)
    : QObject(parent), m_serialId(serialId), m_seasons(std::move(seasons)), m_rows(new SeasonRowModel(this))
{
    // A player closing over this screen saves its position after the screen has fetched its marks:
    // once the service has that save, the marks are fetched again.
    connect(&LeavingSaves::instance(), &LeavingSaves::saveSettled, this, [this](QUuid assetId) {
        // Saves for episodes of other series, or before anything is loaded, start no fetch.
        if (m_state.value() && holdsEpisode(assetId))
            loadSeasons(m_serialId, m_seasons);
    });
}

bool SeasonViewModel::holdsEpisode(QUuid assetId) const
{
    return std::any_of(m_seasons.begin(), m_seasons.end(), [&](const SeasonModel &season) {
        return season.episodes && std::any_of(season.episodes->begin(), season.episodes->end(),
                                              [&](const AssetModel &episode) { return episode.id == assetId; });
    });
}

void SeasonViewModel::setSource(QUuid serialId, std::vector<SeasonModel> seasons)
{
    m_serialId = serialId;
    m_seasons = std::move(seasons);
}

void SeasonViewModel::setRoute(const QuenviaRoute &route)
{
    if (const auto *seasons = route.as<QuenviaRoute::SeasonsView>())
        setSource(seasons->serialId, seasons->seasons);
}

void SeasonViewModel::setState(ViewModelState<std::vector<SeasonModel>> state)
{
    m_state = std::move(state);
    if (const auto *seasons = m_state.value()) {
        // Focus place and rows are updated before the signal, so its receivers read indexes that
        // match the rows. A state without a value leaves both as they were.
        m_current = currentEpisode(*seasons, m_bookmarks.value_or(std::map<QUuid, BookmarkDto>{}));
        m_rows->setRows(*seasons);
    }
    Q_EMIT stateChanged();
}

void SeasonViewModel::appear()
{
    loadSeasons(m_serialId, m_seasons);
}

bool SeasonViewModel::hasEpisodes(const std::vector<SeasonModel> &seasons)
{
    return std::any_of(seasons.begin(), seasons.end(),
                       [](const SeasonModel &season) { return season.episodes && !season.episodes->empty(); });
}

void SeasonViewModel::loadSeasons(QUuid serialId, std::vector<SeasonModel> seasons)
{
    if (m_state.isIdle())
        setState(ViewModelState<std::vector<SeasonModel>>::loading());
    if (!hasEpisodes(seasons)) {
        // Raising the number also makes a fetch still under way drop its answer, which would
        // otherwise replace this empty list.
        ++m_generation;
        setState(ViewModelState<std::vector<SeasonModel>>::loaded({}));
        return;
    }
    runLoad(this, ++m_generation, serialId, std::move(seasons));
}

QCoro::Task<void> SeasonViewModel::runLoad(QPointer<SeasonViewModel> self, quint64 generation, QUuid serialId,
                                           std::vector<SeasonModel> seasons)
{
    auto bookmarks = co_await BookmarkService(self.data()).getAssetBookmarksMap(serialId);
    if (!self || self->m_generation != generation)
        co_return;
    // The marks go into this load's own copy and not into the source, so a bookmark gone since the
    // last fetch leaves no old position behind.
    auto shown = withBookmarks(std::move(seasons), bookmarks);
    // Stored before setState, which reads m_bookmarks to find the focus place.
    self->m_bookmarks = std::move(bookmarks);
    self->setState(ViewModelState<std::vector<SeasonModel>>::loaded(std::move(shown)));
}

std::pair<int, int> SeasonViewModel::currentEpisode(const std::vector<SeasonModel> &seasons,
                                                    const std::map<QUuid, BookmarkDto> &bookmarks)
{
    // Places count seasons without episodes too: with an empty first season, a filled second one
    // and no bookmarks, the result is (1, 0).
    std::optional<std::pair<int, int>> first;
    std::optional<std::pair<int, int>> newest;
    QDateTime newestDate;
    for (size_t s = 0; s < seasons.size(); ++s) {
        const auto &episodes = seasons[s].episodes;
        for (size_t e = 0; episodes && e < episodes->size(); ++e) {
            const std::pair<int, int> place{int(s), int(e)};
            if (!first)
                first = place;
            const auto found = bookmarks.find(episodes->at(e).id);
            // The strict comparison keeps the earlier place when two bookmarks have the same date.
            if (found != bookmarks.end() && (!newest || found->second.createdDate > newestDate)) {
                newest = place;
                newestDate = found->second.createdDate;
            }
        }
    }
    return newest ? *newest : first.value_or(std::pair<int, int>{0, 0});
}

std::vector<SeasonModel> SeasonViewModel::withBookmarks(std::vector<SeasonModel> seasons,
                                                        const std::map<QUuid, BookmarkDto> &bookmarks)
{
    applySeasonBookmarks(seasons, bookmarks);
    return seasons;
}

} // namespace quenvia
