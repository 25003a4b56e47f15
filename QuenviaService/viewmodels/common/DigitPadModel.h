#pragma once
#include "viewmodels/common/RowListModel.h"
#include "viewmodels/common/Unique.h"

#include <vector>

namespace quenvia {

// The keys of a digit pad in their order (1 to 9, then 0), each with an
// identity of its own; made once with its view model and never changed.
class DigitPadModel : public quenvia::RowListModel
{
    Q_OBJECT

public:
    enum Role { ValueRole = Qt::UserRole + 1, KeyIdRole };

    explicit DigitPadModel(QObject *parent = nullptr);

    int count() const override { return int(m_digits.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<Unique> &digits() const { return m_digits; }

private:
    const std::vector<Unique> m_digits;
};

} // namespace quenvia
