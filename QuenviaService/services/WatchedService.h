#pragma once
#include "dto/asset/WatchedDto.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <QCoroTask>

#include <map>
#include <optional>
#include <vector>

namespace quenvia {

// The profile's watch history for the screens. Never throws: a failed read
// prints "Error when load watched" and gives an empty result.
class WatchedService
{
public:
    // With an owner, requests are aborted when the owner goes away.
    explicit WatchedService(QObject *owner = nullptr);

    // The asset's history entries in the answer's order.
    QCoro::Task<std::vector<WatchedDto>> getAssetWatched(QUuid assetId) const;
    // The same keyed by the watched asset's id (the later of equal ids).
    QCoro::Task<std::map<QUuid, WatchedDto>> getAssetWatchedMap(QUuid assetId) const;
    // The first page of the history (one entry per asked id, else 60), keyed by id.
    QCoro::Task<std::map<QUuid, WatchedDto>> getWatchedMap(std::optional<std::vector<QUuid>> ids,
                                                          std::optional<bool> groupBySerials) const;

private:
    QPointer<QObject> m_owner;
};

} // namespace quenvia
