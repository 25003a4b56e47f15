/*
 * Presents a series as rows of seasons, each holding a nested EpisodeCardsModel that a view
 * reaches through EpisodesRole. setSeasons() syncs the season rows and hands each season's
 * episodes to its nested model.
 */
#include "viewmodels/player/EpisodeSeasonsModel.h"

#include <algorithm>

namespace quenvia {

QVariant EpisodeSeasonsModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index))
        return {};
    const auto &row = m_seasons[size_t(index.row())];
    switch (role) {
    case IdRole:
        return row.value.id.toString(QUuid::WithoutBraces);
    case TitleRole:
        return row.value.title;
    case EpisodesRole:
        // Passed as a plain QObject pointer, which is borrowed: the receiver must not delete it.
        return QVariant::fromValue<QObject *>(row.list.get());
    default:
        return {};
    }
}

QHash<int, QByteArray> EpisodeSeasonsModel::roleNames() const
{
    return {{IdRole, "seasonId"}, {TitleRole, "title"}, {EpisodesRole, "episodes"}};
}

int EpisodeSeasonsModel::indexOf(const QUuid &id) const
{
    const auto found = std::find_if(m_seasons.begin(), m_seasons.end(),
                                    [&](const auto &row) { return row.value.id == id; });
    return found == m_seasons.end() ? -1 : int(found - m_seasons.begin());
}

EpisodeCardsModel *EpisodeSeasonsModel::episodesAt(int row) const
{
    // A row of -1, as indexOf() returns for an unknown season, gives null here.
    return row >= 0 && row < count() ? m_seasons[size_t(row)].list.get() : nullptr;
}

void EpisodeSeasonsModel::setSeasons(std::vector<SeasonModel> seasons)
{
    syncRowsWithLists(
        m_seasons, std::move(seasons), [this] { return new EpisodeCardsModel(this); },
        [](EpisodeCardsModel &episodes, const SeasonModel &season) {
            // A season whose episodes are not set gets an empty list, so its model does not keep
            // cards from before.
            episodes.setEpisodes(season.episodes.value_or(std::vector<AssetModel>{}));
        },
        {TitleRole});
}

} // namespace quenvia
