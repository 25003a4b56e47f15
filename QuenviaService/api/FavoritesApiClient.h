#pragma once
#include "api/BaseApiClient.h"
#include "dto/PagedResultDto.h"
#include "dto/asset/FavoritesDto.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace quenvia {

// The profile's favourite assets.
// Stateless; make one per call. Calls with a result throw ApiError; calls without one
// return whether a 2xx answer arrived.
class FavoritesApiClient : public BaseApiClient
{
public:
    using BaseApiClient::BaseApiClient;

    QCoro::Task<bool> addFavorite(const QUuid &assetId) const;
    QCoro::Task<bool> removeFavorite(const QUuid &assetId) const;
    QCoro::Task<PagedResultDto<FavoritesDto>> getFavorites() const;
};

} // namespace quenvia
