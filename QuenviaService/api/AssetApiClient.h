#pragma once
#include "api/BaseApiClient.h"
#include "dto/PagedResultDto.h"
#include "dto/asset/AssetDto.h"
#include "dto/asset/AssetListItemDto.h"
#include "dto/asset/AssetStreamDto.h"
#include "dto/enums/AssetListItemTypeDto.h"
#include "dto/enums/AssetRelationType.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace quenvia {

// Single assets, related assets, filtered asset lists and an asset's playback addresses.
// Stateless; make one per call. Calls with a result throw ApiError; calls without one
// return whether a 2xx answer arrived.
class AssetApiClient : public BaseApiClient
{
public:
    using BaseApiClient::BaseApiClient;

    QCoro::Task<AssetDto> getAsset(const QUuid &assetId) const;
    QCoro::Task<PagedResultDto<AssetListItemDto>> getRelated(const QUuid &assetId, AssetRelationType relation,
        std::optional<qint64> skip = {}, std::optional<qint64> take = {}) const;
    // The kind picks the path ("/movies", "/serials") and is not sent as a parameter.
    QCoro::Task<PagedResultDto<AssetListItemDto>> getAssets(std::optional<AssetListItemTypeDto> type = {},
        std::optional<qint64> skip = {}, std::optional<qint64> take = {}, std::optional<QString> order = {},
        std::optional<qint64> genreId = {}, std::optional<std::vector<QUuid>> ids = {}) const;
    QCoro::Task<AssetStreamDto> getStream(const QUuid &assetId) const;
};

} // namespace quenvia
