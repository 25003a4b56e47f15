#pragma once
#include "models/ImageModel.h"
#include "models/ModelIdentity.h"
#include "dto/WireCodec.h"
#include "models/PersonCharacterModel.h"
#include "dto/enums/PersonRole.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace quenvia {

struct AssetModel;

// A person of the catalogue (actor, director, ...) as cards and the person page show it.
struct PersonModel
{
    // Keyed by id in the lists of persons, whatever the names hold.
    using IdentifiedById = void;

    QUuid id;
    QString uri;
    // The whole name where the source gives only one text.
    QString firstName;
    std::optional<QString> middleName;
    std::optional<QString> lastName;
    std::optional<PersonRole> role;
    std::optional<std::vector<AssetModel>> assets;
    std::optional<ImageModel> photoSquare;
    // The one the person cards show.
    std::optional<ImageModel> photoVertical;
    std::optional<ImageModel> photoHorizontal;
    std::optional<PersonCharacterModel> character;

    PersonModel();
    PersonModel(QUuid id, QString uri, QString firstName, std::optional<QString> middleName,
                std::optional<QString> lastName, std::optional<PersonRole> role,
                std::optional<std::vector<AssetModel>> assets, std::optional<ImageModel> photoSquare,
                std::optional<ImageModel> photoVertical, std::optional<ImageModel> photoHorizontal,
                std::optional<PersonCharacterModel> character);
    // Out of line: assets hold persons in turn.
    PersonModel(const PersonModel &);
    PersonModel(PersonModel &&) noexcept;
    PersonModel &operator=(const PersonModel &);
    PersonModel &operator=(PersonModel &&) noexcept;
    ~PersonModel();

    // First name, then " " + middle name and " " + last name where present; a present but empty
    // part still adds its space.
    QString fullName() const;

    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &PersonModel::id),
                          wire::field("uri", &PersonModel::uri),
                          wire::field("firstName", &PersonModel::firstName),
                          wire::field("middleName", &PersonModel::middleName),
                          wire::field("lastName", &PersonModel::lastName),
                          wire::field("role", &PersonModel::role),
                          wire::field("assets", &PersonModel::assets),
                          wire::field("photoSquare", &PersonModel::photoSquare),
                          wire::field("photoVertical", &PersonModel::photoVertical),
                          wire::field("photoHorizontal", &PersonModel::photoHorizontal),
                          wire::field("character", &PersonModel::character)};
    }
};

} // namespace quenvia

#include "models/AssetModel.h"
