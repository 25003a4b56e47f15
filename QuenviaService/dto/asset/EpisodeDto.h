/*
 * Represents an episode in full, together with list rows that place it within its series and
 * season and lead to its neighbours. The series and season rows are plain members and so are
 * always present, while the next and previous rows are optional because an episode can lack
 * either. The static table maps the wire keys to the members, and defaulted equality compares the
 * nested rows as well.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/asset/AssetListItemDto.h"
#include "dto/asset/ImageInfoDto.h"
#include "dto/asset/PersonDto.h"
#include "dto/enums/AssetType.h"
#include "dto/enums/MpaaRating.h"

namespace quenvia {

// One episode of a season, with the list rows of its series, season and neighbours.
// Its key order differs from the declared order; wireFields() gives the one the service uses.
struct EpisodeDto
{
    QUuid id;
    QString uri;
    AssetType type{};
    QString title;
    std::optional<QString> titleOriginal;
    std::optional<QString> descriptionText;
    // Plain here but optional in AssetDto, as are persons, genres and displayOrder. Code that
    // copies from an AssetDto must therefore choose a value for the unset case.
    bool previewSupported = false;
    std::optional<QString> contentUrl;
    std::optional<QString> trailerUrl;
    std::vector<PersonDto> persons;
    std::vector<QString> genres;
    bool isAvailableInCountry = false;
    bool isAvailableForPlay = false;
    std::optional<QDateTime> releaseDate;
    std::optional<MpaaRating> mpaaRating;
    std::optional<double> kinopoiskRating;
    // May have a fraction.
    std::optional<double> duration;
    std::optional<std::vector<ImageInfoDto>> posters;
    std::optional<std::vector<ImageInfoDto>> backgrounds;
    // Starts at zero, so a default-constructed episode cannot be told from one whose order really
    // is zero.
    qint64 displayOrder = 0;
    // A default-constructed episode holds rows with null ids here, so check the id rather than
    // presence.
    AssetListItemDto serial;
    AssetListItemDto season;
    // Empty when there is no such neighbour; test it before dereferencing, since reading an empty
    // optional through * or -> is undefined behaviour.
    std::optional<AssetListItemDto> next;
    std::optional<AssetListItemDto> prev;

    bool operator==(const EpisodeDto &) const = default;
    static constexpr auto wireFields()
    {
        // Only displayOrder moves from its declared place: it is declared after backgrounds but
        // listed sixth, between titleOriginal and description. Keep it there when adding entries,
        // because the sequence of this tuple is the key order.
        return std::tuple{wire::field("id", &EpisodeDto::id),
                          wire::field("uri", &EpisodeDto::uri),
                          wire::field("type", &EpisodeDto::type),
                          wire::field("title", &EpisodeDto::title),
                          wire::field("titleOriginal", &EpisodeDto::titleOriginal),
                          wire::field("displayOrder", &EpisodeDto::displayOrder),
                          wire::field("description", &EpisodeDto::descriptionText),
                          wire::field("previewSupported", &EpisodeDto::previewSupported),
                          wire::field("contentUrl", &EpisodeDto::contentUrl),
                          wire::field("trailerUrl", &EpisodeDto::trailerUrl),
                          wire::field("persons", &EpisodeDto::persons),
                          wire::field("genres", &EpisodeDto::genres),
                          wire::field("isAvailableInCountry", &EpisodeDto::isAvailableInCountry),
                          wire::field("isAvailableForPlay", &EpisodeDto::isAvailableForPlay),
                          wire::field("releaseDate", &EpisodeDto::releaseDate),
                          wire::field("mpaaRating", &EpisodeDto::mpaaRating),
                          wire::field("kinopoiskRating", &EpisodeDto::kinopoiskRating),
                          wire::field("duration", &EpisodeDto::duration),
                          wire::field("posters", &EpisodeDto::posters),
                          wire::field("backgrounds", &EpisodeDto::backgrounds),
                          wire::field("serial", &EpisodeDto::serial),
                          wire::field("season", &EpisodeDto::season),
                          wire::field("next", &EpisodeDto::next),
                          wire::field("prev", &EpisodeDto::prev)};
    }
};

} // namespace quenvia
