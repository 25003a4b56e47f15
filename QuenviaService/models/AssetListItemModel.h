#pragma once
#include "models/ImageModel.h"
#include "models/ModelIdentity.h"

#include <QString>

#include <optional>

namespace quenvia {

// A compact list row with an integer id.
struct AssetListItemModel
{
    // Keyed by id alone: two rows with id 7 are the same row whatever their titles.
    using IdentifiedById = void;

    qint64 id = 0;
    QString uri;
    QString title;
    std::optional<ImageModel> poster;
    std::optional<ImageModel> background;
    std::optional<double> kinopoiskRating;
};

} // namespace quenvia
