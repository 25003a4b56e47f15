#include "viewmodels/common/DigitPadModel.h"

namespace quenvia {

DigitPadModel::DigitPadModel(QObject *parent) : QAbstractListModel(parent), m_digits(Unique::digitPad()) {}

int DigitPadModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_digits.size());
}

QVariant DigitPadModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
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
