/*
 * Describes an asset in ten fields, all of which also exist in AssetListItemDto with the same
 * types and keys. It leaves out the series and season ids, the title alias, the duration and the
 * bookmark position. The two structs are unrelated types, so a change to a shared field has to be
 * made in both.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/asset/ImageInfoDto.h"
#include "dto/enums/AssetType.h"
#include "dto/enums/MpaaRating.h"

namespace quenvia {

// One asset of a collection's content: a leaner list row.
struct AssetShortDto
{
    QUuid id;
    QString uri;
    AssetType type{};
    QString title;
    std::optional<QString> titleOriginal;
    std::optional<QDateTime> releaseDate;
    std::optional<MpaaRating> mpaaRating;
    std::optional<double> kinopoiskRating;
    std::optional<std::vector<ImageInfoDto>> posters;
    std::optional<std::vector<ImageInfoDto>> backgrounds;

    // Comparison covers the image lists element by element, so the same posters in another order
    // make two rows unequal.
    bool operator==(const AssetShortDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &AssetShortDto::id),
                          wire::field("uri", &AssetShortDto::uri),
                          wire::field("type", &AssetShortDto::type),
                          wire::field("title", &AssetShortDto::title),
                          wire::field("titleOriginal", &AssetShortDto::titleOriginal),
                          wire::field("releaseDate", &AssetShortDto::releaseDate),
                          wire::field("mpaaRating", &AssetShortDto::mpaaRating),
                          wire::field("kinopoiskRating", &AssetShortDto::kinopoiskRating),
                          wire::field("posters", &AssetShortDto::posters),
                          wire::field("backgrounds", &AssetShortDto::backgrounds)};
    }
};

} // namespace quenvia
