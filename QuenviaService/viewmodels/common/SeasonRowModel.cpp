#include "viewmodels/common/SeasonRowModel.h"

#include "viewmodels/common/RowSync.h"

namespace quenvia {

QVariant SeasonRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const SeasonModel &season = m_rows[size_t(index.row())];
    switch (role) {
    case SeasonIdRole: return season.id.toString(QUuid::WithoutBraces);
    case TitleRole: return season.title;
    case HasEpisodesRole: return season.episodes.has_value();
    case EpisodesRole: return QVariant::fromValue(static_cast<QObject *>(episodesAt(index.row())));
    default: return {};
    }
}

QHash<int, QByteArray> SeasonRowModel::roleNames() const
{
    return {{SeasonIdRole, "seasonId"}, {TitleRole, "title"}, {HasEpisodesRole, "hasEpisodes"},
            {EpisodesRole, "episodes"}};
}

AssetRowModel *SeasonRowModel::episodesAt(int row) const
{
    return row >= 0 && row < int(m_episodes.size()) ? m_episodes[size_t(row)] : nullptr;
}

void SeasonRowModel::setRows(std::vector<SeasonModel> rows)
{
    // The episode rows follow the seasons: kept where the season stays, made for new ones.
    std::vector<AssetRowModel *> episodes;
    for (size_t i = 0; i < rows.size(); ++i) {
        AssetRowModel *row = i < m_rows.size() && m_rows[i].id == rows[i].id ? m_episodes[i] : new AssetRowModel(this);
        row->setRows(rows[i].episodes.value_or(std::vector<AssetModel>{}));
        episodes.push_back(row);
    }
    for (AssetRowModel *old : m_episodes)
        if (std::find(episodes.begin(), episodes.end(), old) == episodes.end())
            old->deleteLater();
    m_episodes = std::move(episodes);
    RowSync::replace(*this, m_rows, std::move(rows), [](const SeasonModel &season) { return season.id; });
}

} // namespace quenvia
