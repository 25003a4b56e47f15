/*
 * Builds GET requests under v1/assets and passes them to the base client's request(), which sends
 * them and decodes the answer into the named type. Ids become path segments; filters and paging
 * travel as parameters. The methods are plain functions that return request()'s task, so their
 * reference arguments are read before they return.
 */
#include "api/AssetApiClient.h"

namespace quenvia {

QCoro::Task<AssetDto> AssetApiClient::getAsset(const QUuid &assetId) const
{
    return request<AssetDto>(ApiPath("v1/assets/").segment(assetId), HttpMethod::get);
}

QCoro::Task<PagedResultDto<AssetListItemDto>> AssetApiClient::getRelated(const QUuid &assetId, AssetRelationType relation,
    std::optional<qint64> skip, std::optional<qint64> take) const
{
    ApiParameters parameters;
    parameters.set("relationType", relation).set("skip", skip).set("take", take);
    return request<PagedResultDto<AssetListItemDto>>(ApiPath("v1/assets/").segment(assetId).append(u"/related"),
                                                     HttpMethod::get, std::move(parameters));
}

QCoro::Task<PagedResultDto<AssetListItemDto>> AssetApiClient::getAssets(std::optional<AssetListItemTypeDto> type,
    std::optional<qint64> skip, std::optional<qint64> take, std::optional<QString> order,
    std::optional<qint64> genreId, std::optional<std::vector<QUuid>> ids) const
{
    ApiPath path("v1/assets");
    // An empty optional equals neither kind, so a missing type, like any kind other than these
    // two, leaves the path at v1/assets with no filter by kind. Type movie gives v1/assets/movies.
    if (type == AssetListItemTypeDto::movie)
        path.append(u"/movies");
    else if (type == AssetListItemTypeDto::serial)
        path.append(u"/serials");
    ApiParameters parameters;
    parameters.setIds("ids", ids).set("skip", skip).set("take", take).set("orderBy", order).set("genreId", genreId);
    return request<PagedResultDto<AssetListItemDto>>(std::move(path), HttpMethod::get, std::move(parameters));
}

QCoro::Task<AssetStreamDto> AssetApiClient::getStream(const QUuid &assetId) const
{
    return request<AssetStreamDto>(ApiPath("v1/assets/").segment(assetId).append(u"/stream"), HttpMethod::get);
}

} // namespace quenvia
