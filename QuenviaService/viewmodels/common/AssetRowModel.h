#pragma once
#include "viewmodels/common/QuenviaRoute.h"
#include "viewmodels/common/RowListModel.h"
#include "models/AssetModel.h"

namespace quenvia {

// Asset cards of a row or grid: sequels, similar titles, a person's assets, a season's episodes.
// Ids go to QML as text; a missing rating, duration or position is NaN. A card opens what its row
// opens ("route"): the asset's page, or the player (a season's episodes).
class AssetRowModel : public quenvia::RowListModel
{
    Q_OBJECT

public:
    enum Role { AssetIdRole = Qt::UserRole + 1, TitleRole, PosterUrlRole, KinopoiskRatingRole, AssetTypeRole,
                DurationRole, BookmarkPositionRole, RouteRole };
    enum class Opens { Page, Player };

    explicit AssetRowModel(QObject *parent = nullptr) : AssetRowModel(Opens::Page, parent) {}
    AssetRowModel(Opens opens, QObject *parent) : RowListModel(parent), m_opens(opens) {}

    int count() const override { return int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<AssetModel> &rows() const { return m_rows; }
    void setRows(std::vector<AssetModel> rows);

private:
    Opens m_opens;
    std::vector<AssetModel> m_rows;
};

} // namespace quenvia
