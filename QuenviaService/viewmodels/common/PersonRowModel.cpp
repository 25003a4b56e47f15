/*
 * Serves people stored by value as rows for views: setRows syncs the stored list through the base,
 * and data builds the texts and the route from it on each read.
 */
#include "viewmodels/common/PersonRowModel.h"

namespace quenvia {

QVariant PersonRowModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index))
        return {};
    const PersonModel &person = m_rows[size_t(index.row())];
    switch (role) {
    case PersonIdRole: return person.id.toString(QUuid::WithoutBraces);
    case FullNameRole: return person.fullName();
    case PhotoUrlRole: return person.photoVertical ? person.photoVertical->url.toString() : QString();
    case RouteRole: return QVariant::fromValue(QuenviaRoute::person(person.id, person.fullName()));
    default: return {};
    }
}

QHash<int, QByteArray> PersonRowModel::roleNames() const
{
    return {{PersonIdRole, "personId"}, {FullNameRole, "fullName"}, {PhotoUrlRole, "photoUrl"}, {RouteRole, "route"}};
}

void PersonRowModel::setRows(std::vector<PersonModel> rows)
{
    // Rows match on id alone, so a person with a new name or photo but the same id is overwritten
    // in place and keeps the delegate.
    syncRows(m_rows, std::move(rows), sameId);
}

} // namespace quenvia
