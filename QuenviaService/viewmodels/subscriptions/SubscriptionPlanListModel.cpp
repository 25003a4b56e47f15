#include "viewmodels/subscriptions/SubscriptionPlanListModel.h"

namespace quenvia {

int SubscriptionPlanListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant SubscriptionPlanListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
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
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    Q_EMIT countChanged();
}

} // namespace quenvia
