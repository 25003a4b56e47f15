/*
 * Serves a key list, filled once in the constructor, as rows of value and id; the vector is const,
 * so no row signals are needed.
 */
#include "viewmodels/common/DigitPadModel.h"

namespace quenvia {

DigitPadModel::DigitPadModel(QObject *parent) : RowListModel(parent), m_digits(Unique::digitPad()) {}

QVariant DigitPadModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index))
        return {};
    // isRow has already bounded the row by count(), the size of this vector.
    const Unique &key = m_digits[size_t(index.row())];
    switch (role) {
    case ValueRole:
        return int(key.value);
    case KeyIdRole:
        return key.id.toString(QUuid::WithoutBraces);
    default:
        return {};
    }
}

QHash<int, QByteArray> DigitPadModel::roleNames() const
{
    return {{ValueRole, "value"}, {KeyIdRole, "keyId"}};
}

} // namespace quenvia
