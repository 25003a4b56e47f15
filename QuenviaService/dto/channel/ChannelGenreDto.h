/*
 * Describes a channel genre by id and title, with optional pictures and an optional position among
 * the genres.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/asset/ImageDto.h"

namespace quenvia {

// One genre of channels; its pictures are ImageDto records.
struct ChannelGenreDto
{
    QUuid id;
    QString title;
    std::optional<std::vector<ImageDto>> images;
    // Optional, so an unset position stays distinct from 0. In std::optional's ordering, unset
    // sorts before every number.
    std::optional<qint64> displayOrder;

    bool operator==(const ChannelGenreDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &ChannelGenreDto::id),
                          wire::field("title", &ChannelGenreDto::title),
                          wire::field("images", &ChannelGenreDto::images),
                          wire::field("displayOrder", &ChannelGenreDto::displayOrder)};
    }
};

} // namespace quenvia
