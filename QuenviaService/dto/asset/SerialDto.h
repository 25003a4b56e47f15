/*
 * Holds a whole series as one tree: seasons with their episodes, persons with their photos, and
 * the descriptive members of the series itself. All of it is owned by value, and wireFields() maps
 * the top level while the nested records map themselves.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/asset/ImageInfoDto.h"
#include "dto/asset/PersonDto.h"
#include "dto/asset/SeasonDto.h"
#include "dto/enums/AssetType.h"
#include "dto/enums/MpaaRating.h"

namespace quenvia {

// A series with its seasons and the detail members of an asset.
struct SerialDto
{
    // A plain vector, unlike the optional picture lists: no seasons is an empty list, with no
    // separate unset state.
    std::vector<SeasonDto> seasons;
    // Travels under the key "description"; the member name and the key differ here.
    std::optional<QString> descriptionText;
    // False until set, so a default-built series claims neither a preview nor, further down,
    // availability.
    bool previewSupported = false;
    std::optional<QString> contentUrl;
    std::optional<QString> trailerUrl;
    std::vector<PersonDto> persons;
    std::vector<QString> genres;
    bool isAvailableInCountry = false;
    bool isAvailableForPlay = false;
    QUuid id;
    QString uri;
    // Value-initialized to the enumerator numbered 0, which is movie, so a default-built SerialDto
    // does not say serial until type is set.
    AssetType type{};
    QString title;
    std::optional<QString> titleOriginal;
    std::optional<QDateTime> releaseDate;
    std::optional<MpaaRating> mpaaRating;
    std::optional<double> kinopoiskRating;
    std::optional<double> duration;
    std::optional<std::vector<ImageInfoDto>> posters;
    std::optional<std::vector<ImageInfoDto>> backgrounds;

    // Compares the members in declared order and stops at the first difference, so seasons are
    // compared before the id.
    bool operator==(const SerialDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("seasons", &SerialDto::seasons),
                          wire::field("description", &SerialDto::descriptionText),
                          wire::field("previewSupported", &SerialDto::previewSupported),
                          wire::field("contentUrl", &SerialDto::contentUrl),
                          wire::field("trailerUrl", &SerialDto::trailerUrl),
                          wire::field("persons", &SerialDto::persons),
                          wire::field("genres", &SerialDto::genres),
                          wire::field("isAvailableInCountry", &SerialDto::isAvailableInCountry),
                          wire::field("isAvailableForPlay", &SerialDto::isAvailableForPlay),
                          wire::field("id", &SerialDto::id),
                          wire::field("uri", &SerialDto::uri),
                          wire::field("type", &SerialDto::type),
                          wire::field("title", &SerialDto::title),
                          wire::field("titleOriginal", &SerialDto::titleOriginal),
                          wire::field("releaseDate", &SerialDto::releaseDate),
                          wire::field("mpaaRating", &SerialDto::mpaaRating),
                          wire::field("kinopoiskRating", &SerialDto::kinopoiskRating),
                          wire::field("duration", &SerialDto::duration),
                          wire::field("posters", &SerialDto::posters),
                          wire::field("backgrounds", &SerialDto::backgrounds)};
    }
};

} // namespace quenvia
