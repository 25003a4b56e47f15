#include "viewmodels/player/EpisodeSeasonsModel.h"

#include <algorithm>

namespace quenvia {

EpisodeSeasonsModel::EpisodeSeasonsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int EpisodeSeasonsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant EpisodeSeasonsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const SeasonModel &season = m_seasons.at(size_t(index.row()));
    switch (role) {
    case IdRole:
        return season.id.toString(QUuid::WithoutBraces);
    case TitleRole:
        return season.title;
    case EpisodesRole:
        return QVariant::fromValue<QObject *>(m_cards.at(size_t(index.row())));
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
                                    [&](const SeasonModel &season) { return season.id == id; });
    return found == m_seasons.end() ? -1 : int(found - m_seasons.begin());
}

EpisodeCardsModel *EpisodeSeasonsModel::episodesAt(int row) const
{
    return row >= 0 && row < count() ? m_cards.at(size_t(row)) : nullptr;
}

void EpisodeSeasonsModel::setSeasons(std::vector<SeasonModel> seasons)
{
    const bool sameSeasons = std::equal(m_seasons.begin(), m_seasons.end(), seasons.begin(), seasons.end(),
                                        [](const SeasonModel &a, const SeasonModel &b) { return a.id == b.id; });
    if (sameSeasons) {
        m_seasons = std::move(seasons);
        for (size_t row = 0; row < m_seasons.size(); ++row)
            m_cards[row]->setEpisodes(m_seasons[row].episodes.value_or(std::vector<AssetModel>{}));
        if (!m_seasons.empty())
            Q_EMIT dataChanged(index(0), index(count() - 1), {TitleRole});
        return;
    }
    if (!m_seasons.empty()) {
        beginRemoveRows({}, 0, count() - 1);
        m_seasons.clear();
        for (auto *cards : m_cards)
            cards->deleteLater();
        m_cards.clear();
        endRemoveRows();
    }
    if (!seasons.empty()) {
        beginInsertRows({}, 0, int(seasons.size()) - 1);
        m_seasons = std::move(seasons);
        for (const auto &season : m_seasons) {
            auto *cards = new EpisodeCardsModel(this);
            cards->setEpisodes(season.episodes.value_or(std::vector<AssetModel>{}));
            m_cards.push_back(cards);
        }
        endInsertRows();
    }
    Q_EMIT countChanged();
}

} // namespace quenvia
