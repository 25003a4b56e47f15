/*
 * Records and reads views under v1/watched/assets: POST and GET share the per-asset path, and the
 * bare path gives the paged list.
 */
#include "api/WatchedApiClient.h"

namespace quenvia {

QCoro::Task<AssetDto> WatchedApiClient::setWatched(const QUuid &assetId, qint64 totalDuration) const
{
    // No co_await here, so path and parameters are built during the call itself.
    return request<AssetDto>(ApiPath("v1/watched/assets/").segment(assetId), HttpMethod::post,
                             ApiParameters().set("totalDuration", totalDuration));
}

QCoro::Task<std::vector<WatchedDto>> WatchedApiClient::getWatched(const QUuid &assetId) const
{
    return request<std::vector<WatchedDto>>(ApiPath("v1/watched/assets/").segment(assetId), HttpMethod::get);
}

QCoro::Task<PagedResultDto<WatchedDto>> WatchedApiClient::getWatchedList(std::optional<std::vector<QUuid>> ids,
    std::optional<bool> groupBySerials, std::optional<qint64> skip, std::optional<qint64> take) const
{
    ApiParameters parameters;
    // ids is still an optional, so no list and an empty list reach setIds as different values.
    parameters.setIds("ids", ids).set("groupBySerials", groupBySerials).set("skip", skip).set("take", take);
    return request<PagedResultDto<WatchedDto>>("v1/watched/assets", HttpMethod::get, std::move(parameters));
}

} // namespace quenvia
