/*
 * Adds and removes a favourite with POST and DELETE on the same asset path, and reads the list
 * with skip=0 written into the path, so callers cannot choose another start.
 */
#include "api/FavoritesApiClient.h"

namespace quenvia {

QCoro::Task<bool> FavoritesApiClient::addFavorite(const QUuid &assetId) const
{
    return send(ApiPath("v1/favorites/assets/").segment(assetId), HttpMethod::post);
}

QCoro::Task<bool> FavoritesApiClient::removeFavorite(const QUuid &assetId) const
{
    return send(ApiPath("v1/favorites/assets/").segment(assetId), HttpMethod::del);
}

QCoro::Task<PagedResultDto<FavoritesDto>> FavoritesApiClient::getFavorites() const
{
    return request<PagedResultDto<FavoritesDto>>("v1/favorites/assets?skip=0", HttpMethod::get);
}

} // namespace quenvia
