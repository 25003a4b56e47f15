/*
 * Gathers the details of one asset in a single value: texts, availability, ratings, images, and
 * links to related assets. Related assets are held as list rows rather than as further full
 * records, so the type does not contain itself. The static table at the end binds each wire key to
 * a member, and equality compares the members directly without using that table.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/asset/AssetListItemDto.h"
#include "dto/asset/CountryDto.h"
#include "dto/asset/ImageInfoDto.h"
#include "dto/asset/PersonDto.h"
#include "dto/asset/SeasonDto.h"
#include "dto/enums/AssetType.h"
#include "dto/enums/MpaaRating.h"

namespace quenvia {

// The full record of one film, series, season or episode.
// Its key order differs from the declared order; wireFields() gives the one the service uses.
struct AssetDto
{
    // Travels under the key "description"; the other members share their key's name.
    std::optional<QString> descriptionText;
    std::optional<bool> previewSupported;
    std::optional<QString> contentUrl;
    std::optional<QString> trailerUrl;
    std::optional<std::vector<PersonDto>> persons;
    std::optional<std::vector<QString>> genres;
    // These two flags are not optional and start as false, so a default-constructed asset counts
    // as unavailable until they are set.
    bool isAvailableInCountry = false;
    bool isAvailableForPlay = false;
    QUuid id;
    QString uri;
    AssetType type{};
    QString title;
    std::optional<QString> titleOriginal;
    std::optional<QDateTime> releaseDate;
    std::optional<MpaaRating> mpaaRating;
    std::optional<double> kinopoiskRating;
    std::optional<double> imdbRating;
    // Whole seconds, unlike an episode's.
    std::optional<qint64> duration;
    std::optional<std::vector<ImageInfoDto>> posters;
    std::optional<std::vector<ImageInfoDto>> backgrounds;
    std::optional<std::vector<SeasonDto>> seasons;
    std::optional<std::vector<CountryDto>> countries;
    std::optional<qint64> displayOrder;
    // Held by value, which works because AssetListItemDto is a complete type that does not refer
    // back to AssetDto. An absent link is nullopt, not a row with a null id.
    std::optional<AssetListItemDto> serial;
    std::optional<AssetListItemDto> season;
    std::optional<AssetListItemDto> next;
    std::optional<AssetListItemDto> prev;

    bool operator==(const AssetDto &) const = default;
    static constexpr auto wireFields()
    {
        // The table follows the declaration up to seasons, then goes serial, season, next, prev,
        // displayOrder, countries. Each entry names its member by pointer, so moving a declaration
        // leaves the wire order alone. A new member needs an entry here as well: the code compiles
        // without one, but the member is then missing from the table.
        return std::tuple{wire::field("description", &AssetDto::descriptionText),
                          wire::field("previewSupported", &AssetDto::previewSupported),
                          wire::field("contentUrl", &AssetDto::contentUrl),
                          wire::field("trailerUrl", &AssetDto::trailerUrl),
                          wire::field("persons", &AssetDto::persons),
                          wire::field("genres", &AssetDto::genres),
                          wire::field("isAvailableInCountry", &AssetDto::isAvailableInCountry),
                          wire::field("isAvailableForPlay", &AssetDto::isAvailableForPlay),
                          wire::field("id", &AssetDto::id),
                          wire::field("uri", &AssetDto::uri),
                          wire::field("type", &AssetDto::type),
                          wire::field("title", &AssetDto::title),
                          wire::field("titleOriginal", &AssetDto::titleOriginal),
                          wire::field("releaseDate", &AssetDto::releaseDate),
                          wire::field("mpaaRating", &AssetDto::mpaaRating),
                          wire::field("kinopoiskRating", &AssetDto::kinopoiskRating),
                          wire::field("imdbRating", &AssetDto::imdbRating),
                          wire::field("duration", &AssetDto::duration),
                          wire::field("posters", &AssetDto::posters),
                          wire::field("backgrounds", &AssetDto::backgrounds),
                          wire::field("seasons", &AssetDto::seasons),
                          wire::field("serial", &AssetDto::serial),
                          wire::field("season", &AssetDto::season),
                          wire::field("next", &AssetDto::next),
                          wire::field("prev", &AssetDto::prev),
                          wire::field("displayOrder", &AssetDto::displayOrder),
                          wire::field("countries", &AssetDto::countries)};
    }
};

} // namespace quenvia
