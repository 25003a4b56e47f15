/*
 * Serves seasons to a view through roles and keeps a nested list model of episode cards beside
 * each season. setRows updates both levels, data hands out the texts and the nested model, and
 * both outside callers and data reach that model through episodesAt.
 */
#include "viewmodels/common/SeasonRowModel.h"

namespace quenvia {

QVariant SeasonRowModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index))
        return {};
    const SeasonModel &season = m_rows[size_t(index.row())].value;
    switch (role) {
    case SeasonIdRole: return season.id.toString(QUuid::WithoutBraces);
    case TitleRole: return season.title;
    case HasEpisodesRole: return season.episodes.has_value();
    // The cast stores a plain QObject pointer in the variant, which QML can use without
    // AssetRowModel being registered.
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
    // Null comes back for a row out of range as well as for a season that has no nested list.
    return row >= 0 && row < count() ? m_rows[size_t(row)].list.get() : nullptr;
}

void SeasonRowModel::setRows(std::vector<SeasonModel> rows)
{
    syncRowsWithLists(
        m_rows, std::move(rows), [this] { return new AssetRowModel(AssetRowModel::Opens::Player, this); },
        [](AssetRowModel &episodes, const SeasonModel &season) {
            episodes.setRows(season.episodes.value_or(std::vector<AssetModel>{}));
        });
}

} // namespace quenvia
