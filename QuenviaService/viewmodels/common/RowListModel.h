#pragma once
#include <QAbstractListModel>
#include <QHash>
#include <QVariant>

#include <vector>

namespace quenvia {

// The common part of the row models the detail and TV screens show: a list of rows kept in step
// with the view model's state (see RowSync), with `count` for QML.
class RowListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : count(); }
    virtual int count() const = 0;

    // For RowSync.
    void rowsRefreshed(int first, int last) { Q_EMIT dataChanged(index(first), index(last)); }
    void appendBegin(int first, int last) { beginInsertRows({}, first, last); }
    void appendEnd()
    {
        endInsertRows();
        Q_EMIT countChanged();
    }
    void resetBegin() { beginResetModel(); }
    void resetEnd()
    {
        endResetModel();
        Q_EMIT countChanged();
    }

Q_SIGNALS:
    void countChanged();
};

} // namespace quenvia
