#pragma once
#include "models/AssetModel.h"
#include "models/ListModel.h"

#include "dto/enums/AssetListItemTypeDto.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

namespace quenvia {

// An observable store of one page of films or series. Loads throw the
// client's errors and then leave the published page as it was; a load that
// a newer load or a reset overtook returns without publishing.
class AssetService : public QObject
{
    Q_OBJECT
public:
    explicit AssetService(QObject *parent = nullptr);

    // Initially no items, total count 0, skip 0, take 20.
    const ListModel<AssetModel> &assets() const { return m_assets; }

    QCoro::Task<void> loadMovies(qint64 skip, qint64 take);
    QCoro::Task<void> loadSerials(qint64 skip, qint64 take);
    void reset();

Q_SIGNALS:
    void assetsChanged();

private:
    // Touches the service only while it still exists, and publishes only
    // while no newer load or reset came after it (`generation`).
    static QCoro::Task<void> loadPage(QPointer<AssetService> service, quint64 generation, AssetListItemTypeDto type,
                                      qint64 skip, qint64 take);
    void publish(ListModel<AssetModel> assets);

    ListModel<AssetModel> m_assets;
    // Moves on with every load and reset: only the latest load may publish.
    quint64 m_generation = 0;
};

} // namespace quenvia
