#pragma once
#include "storage/KeyValueCache.h"
#include "dto/asset/FavoritesDto.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

namespace quenvia {

// The current profile's favourite assets, kept for 15 minutes in the on-disk
// area of what belongs to who is watching (TokenStore empties it on every
// change of identity). Adding and removing end with a forced reload, so the stored list
// is the API's right after. Never throws: a failed list fetch gives none and
// the line "Handle error when getting favorites list".
class FavoritesService
{
public:
    static constexpr const char *cacheKey = "favorites";
    static constexpr qint64 lifetimeSeconds = 900;

    // Opens the identity area under the user's cache location; without
    // it, every call asks the API. With an owner, requests are aborted when
    // the owner goes away.
    explicit FavoritesService(QObject *owner = nullptr);
    // Uses the given cache (none: no cache).
    FavoritesService(std::shared_ptr<KeyValueCache> cache, QObject *owner = nullptr);

    // Asks the API to add the asset, then reloads the list.
    QCoro::Task<std::optional<std::vector<FavoritesDto>>> addFavorite(QUuid assetId) const;
    // Asks the API to remove the asset, then reloads the list.
    QCoro::Task<std::optional<std::vector<FavoritesDto>>> removeFavorite(QUuid assetId) const;
    // The stored list unless `force` (which forgets it first), else the API's first page.
    QCoro::Task<std::optional<std::vector<FavoritesDto>>> getFavorites(bool force) const;
    // False also when no list could be had.
    QCoro::Task<bool> isFavorite(QUuid assetId) const;

    // Forgets the stored list (the whole identity area): a change of identity
    // does it too. A reload that is under way then returns its list but does
    // not store it. Works on the identity area, also when it cannot be opened;
    // tests give their own cache's options.
    // False when the stored file could not be removed.
    static bool clearStoredFavorites(const KeyValueCache::Options &options = {});

    const std::shared_ptr<KeyValueCache> &cache() const { return m_cache; }

private:
    std::shared_ptr<KeyValueCache> m_cache;
    QPointer<QObject> m_owner;
};

} // namespace quenvia
