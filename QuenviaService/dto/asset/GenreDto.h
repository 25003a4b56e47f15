#pragma once
#include "dto/WireCodec.h"
#include "dto/asset/AssetListItemDto.h"

namespace quenvia {

// A genre with its counts (carried as strings) and optionally its assets.
struct GenreDto
{
    QUuid id;
    QString uri;
    QString title;
    // A JSON string, unlike GenreListItemDto.
    QString movieCount;
    QString serialCount;
    std::optional<std::vector<AssetListItemDto>> assets;

    bool operator==(const GenreDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &GenreDto::id),
                          wire::field("uri", &GenreDto::uri),
                          wire::field("title", &GenreDto::title),
                          wire::field("movieCount", &GenreDto::movieCount),
                          wire::field("serialCount", &GenreDto::serialCount),
                          wire::field("assets", &GenreDto::assets)};
    }
};

} // namespace quenvia
