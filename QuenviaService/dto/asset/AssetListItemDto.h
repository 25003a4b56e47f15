/*
 * Carries what a list needs to show an asset, and also serves as the link type inside the fuller
 * asset and episode records. Since those records embed it by value, a member added here makes them
 * larger and takes part in their equality too. The static table gives the wire keys in declared
 * order.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/asset/ImageInfoDto.h"
#include "dto/enums/AssetType.h"
#include "dto/enums/MpaaRating.h"

namespace quenvia {

// One asset as a list row or card.
struct AssetListItemDto
{
    QUuid id;
    // A null QUuid and a missing one are distinct: an engaged optional holding a null id still has
    // a value, so has_value() alone does not prove the id is usable.
    std::optional<QUuid> serialId;
    std::optional<QUuid> seasonId;
    QString uri;
    AssetType type{};
    QString title;
    std::optional<QString> titleAlias;
    std::optional<QString> titleOriginal;
    std::optional<QDateTime> releaseDate;
    std::optional<MpaaRating> mpaaRating;
    std::optional<double> kinopoiskRating;
    // Whole seconds; a fraction fails.
    std::optional<qint64> duration;
    // Unset differs from zero, so test the optional itself rather than value_or(0) when the two
    // must be told apart.
    std::optional<qint64> bookmarkPosition;
    std::optional<std::vector<ImageInfoDto>> posters;
    std::optional<std::vector<ImageInfoDto>> backgrounds;

    bool operator==(const AssetListItemDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &AssetListItemDto::id),
                          wire::field("serialId", &AssetListItemDto::serialId),
                          wire::field("seasonId", &AssetListItemDto::seasonId),
                          wire::field("uri", &AssetListItemDto::uri),
                          wire::field("type", &AssetListItemDto::type),
                          wire::field("title", &AssetListItemDto::title),
                          wire::field("titleAlias", &AssetListItemDto::titleAlias),
                          wire::field("titleOriginal", &AssetListItemDto::titleOriginal),
                          wire::field("releaseDate", &AssetListItemDto::releaseDate),
                          wire::field("mpaaRating", &AssetListItemDto::mpaaRating),
                          wire::field("kinopoiskRating", &AssetListItemDto::kinopoiskRating),
                          wire::field("duration", &AssetListItemDto::duration),
                          wire::field("bookmarkPosition", &AssetListItemDto::bookmarkPosition),
                          wire::field("posters", &AssetListItemDto::posters),
                          wire::field("backgrounds", &AssetListItemDto::backgrounds)};
    }
};

} // namespace quenvia
