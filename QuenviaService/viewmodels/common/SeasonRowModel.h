#pragma once
#include "viewmodels/common/AssetRowModel.h"
#include "viewmodels/common/RowListModel.h"
#include "models/SeasonModel.h"

#include <memory>

namespace quenvia {

// The seasons of the seasons screen, each with its own row of episode cards. A season without an
// episode list has no row (`hasEpisodes` false); an empty list gives an empty row. An episode card
// starts the player at its resume position.
class SeasonRowModel : public quenvia::RowListModel
{
    Q_OBJECT

public:
    enum Role { SeasonIdRole = Qt::UserRole + 1, TitleRole, HasEpisodesRole, EpisodesRole };

    using RowListModel::RowListModel;

    int count() const override { return int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Keeps each season's episode row when the season stays, so the cards keep their focus.
    void setRows(std::vector<SeasonModel> rows);
    AssetRowModel *episodesAt(int row) const;

private:
    std::vector<RowWithList<SeasonModel, AssetRowModel>> m_rows;
};

} // namespace quenvia
