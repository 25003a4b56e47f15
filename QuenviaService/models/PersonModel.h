#pragma once
#include "models/ImageModel.h"
#include "models/ModelIdentity.h"
#include "models/ModelJson.h"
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

    static constexpr auto jsonFields()
    {
        return std::tuple{modeljson::field("id", &PersonModel::id),
                          modeljson::field("uri", &PersonModel::uri),
                          modeljson::field("firstName", &PersonModel::firstName),
                          modeljson::field("middleName", &PersonModel::middleName),
                          modeljson::field("lastName", &PersonModel::lastName),
                          modeljson::field("role", &PersonModel::role),
                          modeljson::field("assets", &PersonModel::assets),
                          modeljson::field("photoSquare", &PersonModel::photoSquare),
                          modeljson::field("photoVertical", &PersonModel::photoVertical),
                          modeljson::field("photoHorizontal", &PersonModel::photoHorizontal),
                          modeljson::field("character", &PersonModel::character)};
    }
};

} // namespace quenvia

#include "models/AssetModel.h"
