#pragma once
#include "models/DeviceModel.h"
#include "viewmodels/common/RowListModel.h"

#include <vector>

namespace quenvia {

// The account's devices as the settings screen lists them, keyed by the
// device's unique id. `isCurrent` marks this installation.
class DeviceListModel : public quenvia::RowListModel
{
    Q_OBJECT

public:
    enum Role { DeviceIdRole = Qt::UserRole + 1, NameRole, DetailsRole, IconRole, IsCurrentRole };

    using RowListModel::RowListModel;

    int count() const override { return int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<DeviceModel> &rows() const { return m_rows; }
    // currentId: this installation's device id ("" when unknown).
    void setRows(std::vector<DeviceModel> rows, const QString &currentId);

    // The row's title: its name, else its model, else "Устройство".
    static QString title(const DeviceModel &device);
    // The line under the title: maker and model, the system, the app's version; parts that are missing are left out.
    static QString details(const DeviceModel &device);

private:
    std::vector<DeviceModel> m_rows;
    QString m_currentId;
};

} // namespace quenvia
