/*
 * Gathers a person's names, role, assets and photo lists in one record. wireFields() ties each
 * member to its key, and the nested asset and image records bring their own field tables.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/asset/AssetListItemDto.h"
#include "dto/asset/ImageInfoDto.h"
#include "dto/enums/PersonRole.h"

namespace quenvia {

// A person of the cast or crew, with photos and, when asked for, the person's assets.
struct PersonDto
{
    QUuid id;
    QString uri;
    QString firstName;
    // Optional, so a person with a first name alone can be held without inventing an empty last
    // name.
    std::optional<QString> lastName;
    std::optional<QString> middleName;
    std::optional<PersonRole> role;
    // An unset list differs from an empty one, also in comparison: nullopt is not equal to a
    // vector of size 0.
    std::optional<std::vector<AssetListItemDto>> assets;
    std::optional<std::vector<ImageInfoDto>> photosSquare;
    std::optional<std::vector<ImageInfoDto>> photosVertical;
    std::optional<std::vector<ImageInfoDto>> photosHorizontal;

    bool operator==(const PersonDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &PersonDto::id),
                          wire::field("uri", &PersonDto::uri),
                          wire::field("firstName", &PersonDto::firstName),
                          wire::field("lastName", &PersonDto::lastName),
                          wire::field("middleName", &PersonDto::middleName),
                          wire::field("role", &PersonDto::role),
                          wire::field("assets", &PersonDto::assets),
                          wire::field("photosSquare", &PersonDto::photosSquare),
                          wire::field("photosVertical", &PersonDto::photosVertical),
                          wire::field("photosHorizontal", &PersonDto::photosHorizontal)};
    }
};

} // namespace quenvia
