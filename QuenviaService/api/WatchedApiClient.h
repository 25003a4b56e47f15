#pragma once
#include "api/BaseApiClient.h"
#include "dto/PagedResultDto.h"
#include "dto/asset/AssetDto.h"
#include "dto/asset/WatchedDto.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace quenvia {

// Reports assets as watched and reads the watch history.
// Stateless; make one per call. Calls with a result throw ApiError; calls without one
// return whether a 2xx answer arrived.
class WatchedApiClient : public BaseApiClient
{
public:
    using BaseApiClient::BaseApiClient;

    // totalDuration in seconds; the answer is the asset.
    QCoro::Task<AssetDto> setWatched(const QUuid &assetId, qint64 totalDuration) const;
    QCoro::Task<std::vector<WatchedDto>> getWatched(const QUuid &assetId) const;
    QCoro::Task<PagedResultDto<WatchedDto>> getWatchedList(std::optional<std::vector<QUuid>> ids = {},
        std::optional<bool> groupBySerials = {}, std::optional<qint64> skip = {}, std::optional<qint64> take = {}) const;
};

} // namespace quenvia
