/*
 * Declares the calls that read curated collections, in pages or singly, and the assets inside
 * them. A collection is addressed by number, UUID or key, depending on the call; optional
 * arguments carry paging, order and filters and are empty by default. Results arrive through
 * awaitable tasks built by the inherited request().
 */
#pragma once
#include "api/BaseApiClient.h"
#include "dto/PagedResultDto.h"
#include "dto/asset/AssetCollectionDto.h"
#include "dto/asset/AssetShortDto.h"
#include "dto/enums/AssetListItemTypeDto.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace quenvia {

// The service's curated collections of assets and their content.
// Stateless; make one per call. Calls with a result throw ApiError; calls without one
// return whether a 2xx answer arrived.
class AssetCollectionApiClient : public BaseApiClient
{
public:
    using BaseApiClient::BaseApiClient;

    QCoro::Task<PagedResultDto<AssetCollectionDto>> getCollections(std::optional<AssetListItemTypeDto> type = {},
        std::optional<qint64> skip = {}, std::optional<qint64> take = {}, std::optional<QString> order = {},
        std::optional<qint64> includeAssets = {}) const;
    // Takes the numeric id, while getCollectionContent() takes a UUID, so the argument of one
    // cannot be passed to the other.
    QCoro::Task<AssetCollectionDto> getCollectionById(qint64 collectionId, std::optional<qint64> includeAssets = {}) const;
    QCoro::Task<AssetCollectionDto> getCollectionByKey(const QString &key, std::optional<qint64> includeAssets = {}) const;
    QCoro::Task<PagedResultDto<AssetShortDto>> getCollectionContent(const QUuid &collectionId,
        std::optional<AssetListItemTypeDto> type = {}, std::optional<qint64> skip = {}, std::optional<qint64> take = {},
        std::optional<QString> order = {}) const;
    // The key is percent-encoded into one path segment, so a "/" in it cannot add a path level.
    QCoro::Task<PagedResultDto<AssetShortDto>> getCollectionContentByKey(const QString &key,
        std::optional<AssetListItemTypeDto> type = {}, std::optional<qint64> skip = {}, std::optional<qint64> take = {},
        std::optional<QString> order = {}) const;

private:
    QCoro::Task<PagedResultDto<AssetShortDto>> content(ApiPath path, std::optional<AssetListItemTypeDto> type,
        std::optional<qint64> skip, std::optional<qint64> take, std::optional<QString> order) const;
};

} // namespace quenvia
