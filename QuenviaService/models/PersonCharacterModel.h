/*
 * Carries a character's name and photos as plain values and pairs each with its wire key.
 */
#pragma once
#include "models/ImageModel.h"
#include "dto/WireCodec.h"

#include <QString>

#include <optional>
#include <vector>

namespace quenvia {

// The character a person plays.
struct PersonCharacterModel
{
    QString fullName;
    // Absent and empty are different values here.
    std::optional<std::vector<ImageModel>> photos;

    PersonCharacterModel() = default;
    PersonCharacterModel(QString fullName, std::optional<std::vector<ImageModel>> photos);

    // A member added to the type also needs its entry here to have a wire key.
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("fullName", &PersonCharacterModel::fullName),
                          wire::field("photos", &PersonCharacterModel::photos)};
    }
};

} // namespace quenvia
