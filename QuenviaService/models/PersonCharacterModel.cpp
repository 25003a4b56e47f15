/*
 * Builds a character from its parts, moving the name and photos into place.
 */
#include "models/PersonCharacterModel.h"

namespace quenvia {

PersonCharacterModel::PersonCharacterModel(QString fullName, std::optional<std::vector<ImageModel>> photos)
    : fullName(std::move(fullName)), photos(std::move(photos))
{
}

} // namespace quenvia
