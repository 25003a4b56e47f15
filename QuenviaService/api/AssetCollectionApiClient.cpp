/*
 * Lists curated collections, fetches one by number or key, and pages through its content, each as
 * a GET under v1/assets/collections. The two public content calls build just their path and share
 * content() for the query; the others assemble their own parameters. Nothing is awaited here: the
 * base client's task goes straight back to the caller.
 */
#include "api/AssetCollectionApiClient.h"

namespace quenvia {

QCoro::Task<PagedResultDto<AssetCollectionDto>> AssetCollectionApiClient::getCollections(std::optional<AssetListItemTypeDto> type,
    std::optional<qint64> skip, std::optional<qint64> take, std::optional<QString> order,
    std::optional<qint64> includeAssets) const
{
    ApiParameters parameters;
    // The kind is sent as the "type" parameter here, whereas AssetApiClient::getAssets turns it
    // into part of the path.
    parameters.set("type", type).set("skip", skip).set("take", take).set("orderBy", order).set("includeAssets", includeAssets);
    return request<PagedResultDto<AssetCollectionDto>>("v1/assets/collections", HttpMethod::get, std::move(parameters));
}

QCoro::Task<AssetCollectionDto> AssetCollectionApiClient::getCollectionById(qint64 collectionId, std::optional<qint64> includeAssets) const
{
    ApiParameters parameters;
    parameters.set("includeAssets", includeAssets);
    return request<AssetCollectionDto>(ApiPath("v1/assets/collections/").segment(collectionId), HttpMethod::get,
                                       std::move(parameters));
}

// Number and key fill the same place in the path, so key "42" requests the same address as
// getCollectionById(42). An empty, "." or ".." key makes the path invalid, and nothing is sent.
QCoro::Task<AssetCollectionDto> AssetCollectionApiClient::getCollectionByKey(const QString &key, std::optional<qint64> includeAssets) const
{
    ApiParameters parameters;
    parameters.set("includeAssets", includeAssets);
    return request<AssetCollectionDto>(ApiPath("v1/assets/collections/").segment(key), HttpMethod::get,
                                       std::move(parameters));
}

QCoro::Task<PagedResultDto<AssetShortDto>> AssetCollectionApiClient::getCollectionContent(const QUuid &collectionId,
    std::optional<AssetListItemTypeDto> type, std::optional<qint64> skip, std::optional<qint64> take,
    std::optional<QString> order) const
{
    return content(ApiPath("v1/assets/collections/").segment(collectionId).append(u"/content"), type, skip, take, order);
}

QCoro::Task<PagedResultDto<AssetShortDto>> AssetCollectionApiClient::getCollectionContentByKey(const QString &key,
    std::optional<AssetListItemTypeDto> type, std::optional<qint64> skip, std::optional<qint64> take,
    std::optional<QString> order) const
{
    return content(ApiPath("v1/assets/collections/").segment(key).append(u"/content"), type, skip, take, order);
}

// Takes the finished path by value so that it can be moved on into the request; a path already
// marked invalid is passed along and refused in prepare().
QCoro::Task<PagedResultDto<AssetShortDto>> AssetCollectionApiClient::content(ApiPath path,
    std::optional<AssetListItemTypeDto> type, std::optional<qint64> skip, std::optional<qint64> take,
    std::optional<QString> order) const
{
    ApiParameters parameters;
    parameters.set("type", type).set("skip", skip).set("take", take).set("orderBy", order);
    return request<PagedResultDto<AssetShortDto>>(std::move(path), HttpMethod::get, std::move(parameters));
}

} // namespace quenvia
