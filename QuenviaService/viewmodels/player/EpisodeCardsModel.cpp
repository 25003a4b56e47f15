#include "viewmodels/player/EpisodeCardsModel.h"

#include <algorithm>

namespace quenvia {

EpisodeCardsModel::EpisodeCardsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int EpisodeCardsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant EpisodeCardsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const AssetModel &episode = m_episodes.at(size_t(index.row()));
    switch (role) {
    case IdRole:
        return episode.id.toString(QUuid::WithoutBraces);
    case TitleRole:
        return episode.title;
    case PosterUrlRole:
        return episode.poster ? episode.poster->url : QUrl();
    case BookmarkPositionRole:
        return episode.bookmarkPosition.value_or(-1);
    case DurationRole:
        return episode.duration.value_or(-1);
    case AvailableRole:
        return episode.isAvailableForPlay;
    default:
        return {};
    }
}

QHash<int, QByteArray> EpisodeCardsModel::roleNames() const
{
    return {{IdRole, "episodeId"},         {TitleRole, "title"},       {PosterUrlRole, "posterUrl"},
            {BookmarkPositionRole, "bookmarkPosition"}, {DurationRole, "duration"}, {AvailableRole, "available"}};
}

int EpisodeCardsModel::indexOf(const QUuid &id) const
{
    const auto found = std::find_if(m_episodes.begin(), m_episodes.end(),
                                    [&](const AssetModel &episode) { return episode.id == id; });
    return found == m_episodes.end() ? -1 : int(found - m_episodes.begin());
}

void EpisodeCardsModel::setEpisodes(std::vector<AssetModel> episodes)
{
    const bool sameCards = std::equal(m_episodes.begin(), m_episodes.end(), episodes.begin(), episodes.end(),
                                      [](const AssetModel &a, const AssetModel &b) { return a.id == b.id; });
    if (sameCards) {
        m_episodes = std::move(episodes);
        if (!m_episodes.empty())
            Q_EMIT dataChanged(index(0), index(count() - 1));
        return;
    }
    if (!m_episodes.empty()) {
        beginRemoveRows({}, 0, count() - 1);
        m_episodes.clear();
        endRemoveRows();
    }
    if (!episodes.empty()) {
        beginInsertRows({}, 0, int(episodes.size()) - 1);
        m_episodes = std::move(episodes);
        endInsertRows();
    }
    Q_EMIT countChanged();
}

} // namespace quenvia
