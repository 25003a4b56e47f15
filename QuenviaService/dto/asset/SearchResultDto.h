/*
 * Holds one hit of a search in a shape shared by all kinds of result, with type telling them
 * apart. wireFields() supplies the keys for its members.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/asset/ImageInfoDto.h"
#include "dto/enums/SearchType.h"

namespace quenvia {

// One search hit: a channel, programme, asset or person.
struct SearchResultDto
{
    QUuid id;
    QString uri;
    QString title;
    std::optional<QDateTime> releaseDate;
    // A NaN in here would make the record unequal to its own copy.
    std::optional<double> kinopoiskRating;
    std::optional<std::vector<ImageInfoDto>> images;
    // The braces give the zero value; without them a default-built hit would hold an indeterminate
    // type.
    SearchType type{};

    bool operator==(const SearchResultDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &SearchResultDto::id),
                          wire::field("uri", &SearchResultDto::uri),
                          wire::field("title", &SearchResultDto::title),
                          wire::field("releaseDate", &SearchResultDto::releaseDate),
                          wire::field("kinopoiskRating", &SearchResultDto::kinopoiskRating),
                          wire::field("images", &SearchResultDto::images),
                          wire::field("type", &SearchResultDto::type)};
    }
};

} // namespace quenvia
