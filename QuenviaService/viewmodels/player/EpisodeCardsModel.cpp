/*
 * Exposes a season's episodes to a Qt view, one row per episode, by turning each AssetModel into
 * role values. setEpisodes() replaces the list through the row syncing of RowListModel, and data()
 * and indexOf() read the same vector.
 */
#include "viewmodels/player/EpisodeCardsModel.h"

#include <algorithm>

namespace quenvia {

QVariant EpisodeCardsModel::data(const QModelIndex &index, int role) const
{
    // Guards the vector access below: a foreign or outdated index yields an empty value.
    if (!isRow(index))
        return {};
    const AssetModel &episode = m_episodes.at(size_t(index.row()));
    switch (role) {
    case IdRole:
        return episode.id.toString(QUuid::WithoutBraces);
    case TitleRole:
        return episode.title;
    case PosterUrlRole:
        // An episode without a poster gives an empty URL, not an invalid variant, so the role
        // keeps its type.
        return episode.poster ? episode.poster->url : QUrl();
    case BookmarkPositionRole:
        return episode.bookmarkPosition.value_or(-1);
    case DurationRole:
        return episode.duration.value_or(-1);
    case AvailableRole:
        return episode.isAvailableForPlay;
    case RouteRole:
        return QVariant::fromValue(QuenviaRoute::assetPlayer(episode));
    default:
        return {};
    }
}

QHash<int, QByteArray> EpisodeCardsModel::roleNames() const
{
    return {{IdRole, "episodeId"},         {TitleRole, "title"},       {PosterUrlRole, "posterUrl"},
            {BookmarkPositionRole, "bookmarkPosition"}, {DurationRole, "duration"}, {AvailableRole, "available"},
            {RouteRole, "route"}};
}

int EpisodeCardsModel::indexOf(const QUuid &id) const
{
    // Linear search; if an id occurred twice, the first row would win.
    const auto found = std::find_if(m_episodes.begin(), m_episodes.end(),
                                    [&](const AssetModel &episode) { return episode.id == id; });
    return found == m_episodes.end() ? -1 : int(found - m_episodes.begin());
}

void EpisodeCardsModel::setEpisodes(std::vector<AssetModel> episodes)
{
    // sameId decides which old and new rows are the same episode.
    syncRows(m_episodes, std::move(episodes), sameId);
}

} // namespace quenvia
