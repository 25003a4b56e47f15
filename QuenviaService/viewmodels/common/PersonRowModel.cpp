#include "viewmodels/common/PersonRowModel.h"

#include "viewmodels/common/RowSync.h"

namespace quenvia {

QVariant PersonRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const PersonModel &person = m_rows[size_t(index.row())];
    switch (role) {
    case PersonIdRole: return person.id.toString(QUuid::WithoutBraces);
    case FullNameRole: return person.fullName();
    case PhotoUrlRole: return person.photoVertical ? person.photoVertical->url.toString() : QString();
    default: return {};
    }
}

QHash<int, QByteArray> PersonRowModel::roleNames() const
{
    return {{PersonIdRole, "personId"}, {FullNameRole, "fullName"}, {PhotoUrlRole, "photoUrl"}};
}

void PersonRowModel::setRows(std::vector<PersonModel> rows)
{
    RowSync::replace(*this, m_rows, std::move(rows), [](const PersonModel &person) { return person.id; });
}

} // namespace quenvia
