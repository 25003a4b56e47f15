/*
 * Derives a card's identity and its destination from the value it holds. Both methods visit the
 * variant, so each value type needs an overload in both visitors.
 */
#include "viewmodels/catalogue/CatalogueCard.h"

namespace quenvia {

QUuid CatalogueCard::key() const
{
    struct Key
    {
        QUuid operator()(const AssetModel &asset) const { return asset.id; }
        QUuid operator()(const AssetCollectionModel &collection) const { return collection.id; }
        QUuid operator()(const PersonModel &person) const { return person.id; }
        // All "see all" tiles share the null id, so isSameCard treats two of them as the same even
        // when their collections differ.
        QUuid operator()(const SeeAllTarget &) const { return {}; }
    };
    return std::visit(Key{}, value);
}

QuenviaRoute CatalogueCard::route() const
{
    struct Route
    {
        // The visitor is handed only the value, so the kind travels along: the same asset opens
        // the player or its page depending on it.
        CardKind::Kind kind;
        QuenviaRoute operator()(const AssetModel &asset) const
        {
            return kind == CardKind::ContinueWatching ? QuenviaRoute::assetPlayer(asset) : QuenviaRoute::assetPage(asset);
        }
        QuenviaRoute operator()(const AssetCollectionModel &collection) const
        {
            return QuenviaRoute::assetCollection(collection.uri, collection.title);
        }
        QuenviaRoute operator()(const PersonModel &person) const
        {
            return QuenviaRoute::person(person.id, person.fullName());
        }
        QuenviaRoute operator()(const SeeAllTarget &target) const
        {
            return QuenviaRoute::assetCollection(target.uri, target.title);
        }
    };
    return std::visit(Route{kind}, value);
}

} // namespace quenvia
