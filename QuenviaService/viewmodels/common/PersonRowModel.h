#pragma once
#include "viewmodels/common/QuenviaRoute.h"
#include "viewmodels/common/RowListModel.h"
#include "models/PersonModel.h"

namespace quenvia {

// Person cards of the persons row; a card opens the person's page ("route").
class PersonRowModel : public quenvia::RowListModel
{
    Q_OBJECT

public:
    enum Role { PersonIdRole = Qt::UserRole + 1, FullNameRole, PhotoUrlRole, RouteRole };

    using RowListModel::RowListModel;

    int count() const override { return int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<PersonModel> &rows() const { return m_rows; }
    void setRows(std::vector<PersonModel> rows);

private:
    std::vector<PersonModel> m_rows;
};

} // namespace quenvia
