#include "viewmodels/catalogue/CatalogueCard.h"

namespace quenvia {

QUuid CatalogueCard::key() const
{
    struct Key
    {
        QUuid operator()(const AssetModel &asset) const { return asset.id; }
        QUuid operator()(const AssetCollectionModel &collection) const { return collection.id; }
        QUuid operator()(const PersonModel &person) const { return person.id; }
        QUuid operator()(const SeeAllTarget &) const { return {}; }
    };
    return std::visit(Key{}, value);
}

} // namespace quenvia
