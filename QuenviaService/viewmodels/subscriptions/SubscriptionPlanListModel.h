#pragma once
#include "models/SubscriptionAppleModel.h"
#include "models/SubscriptionQuenviaModel.h"
#include "viewmodels/common/RowListModel.h"

#include <QtQml/qqmlregistration.h>

#include <vector>

namespace quenvia {

// The plans a subscription screen lists, as rows for QML. Replacing the rows
// with equal ones leaves the model (and the focus on it) untouched; the same
// plans with other texts are refreshed in place.
class SubscriptionPlanListModel : public quenvia::RowListModel
{
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        DescriptionRole,
        PriceRole,
        // "7 дней бесплатно, до 3 января"; empty without a trial.
        TrialRole,
        // The price in other currencies; empty without them.
        AlternatesRole,
    };

    struct Row
    {
        QString id;
        QString title;
        QString description;
        QString price;
        QString trial;
        QString alternates;
        bool operator==(const Row &) const = default;
    };

    using RowListModel::RowListModel;

    int count() const override { return static_cast<int>(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<Row> &rows() const { return m_rows; }
    void setRows(std::vector<Row> rows);

private:
    std::vector<Row> m_rows;
};

} // namespace quenvia
