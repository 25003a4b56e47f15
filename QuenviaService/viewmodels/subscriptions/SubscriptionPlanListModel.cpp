/*
 * Serves subscription plans to QML as one text per role. setRows() is the way in for new content,
 * and data() reads the rows it stored.
 */
#include "viewmodels/subscriptions/SubscriptionPlanListModel.h"

namespace quenvia {

QVariant SubscriptionPlanListModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index))
        return {};
    const Row &row = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case IdRole:
        return row.id;
    case TitleRole:
        return row.title;
    case DescriptionRole:
        return row.description;
    case PriceRole:
        return row.price;
    case TrialRole:
        return row.trial;
    case AlternatesRole:
        return row.alternates;
    default:
        return {};
    }
}

QHash<int, QByteArray> SubscriptionPlanListModel::roleNames() const
{
    return {{IdRole, "planId"},     {TitleRole, "title"}, {DescriptionRole, "descriptionText"},
            {PriceRole, "price"},   {TrialRole, "trial"}, {AlternatesRole, "alternates"}};
}

void SubscriptionPlanListModel::setRows(std::vector<Row> rows)
{
    // Equality covers every text of a row and the row order, so a changed price or a moved plan
    // goes on to the sync.
    if (rows == m_rows)
        return;
    syncRows(m_rows, std::move(rows), sameId);
}

} // namespace quenvia
