#pragma once
#include "models/AssetModel.h"
#include "models/ImageModel.h"
#include "models/ModelIdentity.h"
#include "models/PagedResultModel.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace quenvia {

// A named collection of assets, shown as a card in a main-page row; its screen loads the content by uri.
struct AssetCollectionModel
{
    // Keyed by id in the rows that show it.
    using IdentifiedById = void;

    QUuid id = QUuid::createUuid();
    // The collection's key on the service.
    QString uri;
    QString title;
    std::optional<ImageModel> poster;
    std::optional<ImageModel> background;
    std::optional<QString> descriptionText;
    std::optional<PagedResultModel<AssetModel>> content;
};

} // namespace quenvia
