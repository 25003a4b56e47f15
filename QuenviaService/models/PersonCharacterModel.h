#pragma once
#include "models/ImageModel.h"
#include "models/ModelJson.h"

#include <QString>

#include <optional>
#include <vector>

namespace quenvia {

// The character a person plays.
struct PersonCharacterModel
{
    QString fullName;
    std::optional<std::vector<ImageModel>> photos;

    PersonCharacterModel() = default;
    PersonCharacterModel(QString fullName, std::optional<std::vector<ImageModel>> photos);

    static constexpr auto jsonFields()
    {
        return std::tuple{modeljson::field("fullName", &PersonCharacterModel::fullName),
                          modeljson::field("photos", &PersonCharacterModel::photos)};
    }
};

} // namespace quenvia
