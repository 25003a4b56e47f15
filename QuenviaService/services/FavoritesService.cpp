/*
 * Loads, changes and searches the favourites list through one cached list object, favoritesList. A
 * plain read hands it the cache, the force flag, fetchFavorites and the owner, and it decides
 * between the stored list and a request. A change is sent first and then followed by a forced
 * load, so the list returned was fetched after the change. Lookups await such a read and scan its
 * result.
 */
#include "services/FavoritesService.h"

#include "services/CachedApiList.h"
#include "api/BaseApiClient.h"
#include "api/FavoritesApiClient.h"
#include "dto/PagedResultDto.h"
#include "storage/TokenStore.h"

#include <QPointer>

namespace quenvia {

namespace {

// The identity area is emptied on every change of who is watching: a reload started before
// that cannot put the previous identity's list back.
const CachedApiList favoritesList{FavoritesService::cacheKey, FavoritesService::lifetimeSeconds,
                                  "Handle error when getting favorites list", &TokenStore::identityCacheGeneration};

// An error of the request is not caught here; it passes to the load that called this function.
QCoro::Task<std::vector<FavoritesDto>> fetchFavorites(QObject *owner)
{
    // The query is part of the path: no page size, the API's first page.
    auto page = co_await BaseApiClient(owner).request<PagedResultDto<FavoritesDto>>(
        ApiPath("v1/favorites/assets?skip=0"), HttpMethod::get);
    co_return std::move(page.items);
}

enum class Change { add, remove };

// A free coroutine whose parameters are copies, so a change under way does not depend on the
// FavoritesService that started it.
QCoro::Task<std::optional<std::vector<FavoritesDto>>> changeThenReload(std::shared_ptr<KeyValueCache> cache,
                                                                       QObject *ownerObject, Change change,
                                                                       QUuid assetId)
{
    // Cleared by Qt when the owner is destroyed, which the raw pointer cannot show after a
    // co_await.
    const QPointer<QObject> owner(ownerObject);
    // Whether the change was accepted shows in the reloaded list.
    if (change == Change::add)
        co_await FavoritesApiClient(ownerObject).addFavorite(assetId);
    else
        co_await FavoritesApiClient(ownerObject).removeFavorite(assetId);
    // A null ownerObject means no owner was given, and the reload goes on. Only an owner that
    // existed at the start and has since been destroyed stops here.
    if (ownerObject && !owner)
        co_return std::nullopt; // the caller went away meanwhile
    co_return co_await favoritesList.load<FavoritesDto>(std::move(cache), true, &fetchFavorites, owner.data());
}

// Takes the task by value, so it stays alive in this coroutine's frame while awaited. The search
// covers the loaded list, which holds the API's first page.
QCoro::Task<bool> containsAsset(QCoro::Task<std::optional<std::vector<FavoritesDto>>> favorites, QUuid assetId)
{
    const auto list = co_await std::move(favorites);
    if (!list)
        co_return false;
    for (const auto &favorite : *list)
        if (favorite.id == assetId)
            co_return true;
    co_return false;
}

} // namespace

FavoritesService::FavoritesService(QObject *owner)
    : FavoritesService(TokenStore::openIdentityCache(), owner)
{
}

FavoritesService::FavoritesService(std::shared_ptr<KeyValueCache> cache, QObject *owner)
    : m_cache(std::move(cache)), m_owner(owner)
{
}

QCoro::Task<std::optional<std::vector<FavoritesDto>>> FavoritesService::addFavorite(QUuid assetId) const
{
    return changeThenReload(m_cache, m_owner.data(), Change::add, assetId);
}

QCoro::Task<std::optional<std::vector<FavoritesDto>>> FavoritesService::removeFavorite(QUuid assetId) const
{
    return changeThenReload(m_cache, m_owner.data(), Change::remove, assetId);
}

QCoro::Task<std::optional<std::vector<FavoritesDto>>> FavoritesService::getFavorites(bool force) const
{
    return favoritesList.load<FavoritesDto>(m_cache, force, &fetchFavorites, m_owner.data());
}

QCoro::Task<bool> FavoritesService::isFavorite(QUuid assetId) const
{
    return containsAsset(getFavorites(false), assetId);
}

bool FavoritesService::clearStoredFavorites(const KeyValueCache::Options &options)
{
    return TokenStore::dropIdentityCaches(options);
}

} // namespace quenvia
