#pragma once
#include "models/AssetCollectionModel.h"
#include "models/AssetModel.h"
#include "models/ChannelModel.h"
#include "models/ModelIdentity.h"
#include "models/PersonModel.h"
#include "dto/enums/MainSectionItemsetType.h"

#include <QUuid>

#include <optional>

namespace quenvia {

// One card of a main-page row; type says which of the content fields holds it.
struct MainSectionItemModel
{
    // Keyed by id in its row. The id is made afresh whenever a card is built, so a card rebuilt from
    // the same item is a different card.
    using IdentifiedById = void;

    QUuid id = QUuid::createUuid();
    MainSectionItemsetType type = MainSectionItemsetType::asset;
    std::optional<AssetModel> asset;
    std::optional<AssetCollectionModel> assetCollection;
    std::optional<PersonModel> person;
    // Shared, as channels are; null when the card holds none.
    ChannelModelPtr channel;
};

} // namespace quenvia
