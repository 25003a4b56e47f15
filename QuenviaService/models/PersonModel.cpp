/*
 * Builds and copies persons and joins the name parts into one text. The defaulted members stand
 * here because the header declares them while AssetModel is still incomplete, and copying or
 * destroying the assets needs the whole type.
 */
#include "models/PersonModel.h"

namespace quenvia {

PersonModel::PersonModel() = default;

// The parameters hide the members of the same name, and most are moved from, so code added to the
// body must read through this.
PersonModel::PersonModel(QUuid id, QString uri, QString firstName, std::optional<QString> middleName,
                         std::optional<QString> lastName, std::optional<PersonRole> role,
                         std::optional<std::vector<AssetModel>> assets, std::optional<ImageModel> photoSquare,
                         std::optional<ImageModel> photoVertical, std::optional<ImageModel> photoHorizontal,
                         std::optional<PersonCharacterModel> character)
    : id(id), uri(std::move(uri)), firstName(std::move(firstName)), middleName(std::move(middleName)),
      lastName(std::move(lastName)), role(role), assets(std::move(assets)), photoSquare(std::move(photoSquare)),
      photoVertical(std::move(photoVertical)), photoHorizontal(std::move(photoHorizontal)),
      character(std::move(character))
{
}

PersonModel::PersonModel(const PersonModel &) = default;
// Being noexcept lets a growing vector move its persons instead of copying them with their assets.
PersonModel::PersonModel(PersonModel &&) noexcept = default;
PersonModel &PersonModel::operator=(const PersonModel &) = default;
PersonModel &PersonModel::operator=(PersonModel &&) noexcept = default;
PersonModel::~PersonModel() = default;

QString PersonModel::fullName() const
{
    QString name = firstName;
    // Presence counts, not content: "Ann" with an empty middle name and "Lee" gives two spaces
    // between them.
    if (middleName)
        name += QLatin1Char(' ') + *middleName;
    if (lastName)
        name += QLatin1Char(' ') + *lastName;
    return name;
}

} // namespace quenvia
