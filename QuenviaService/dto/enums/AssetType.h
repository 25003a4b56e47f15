#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// Kind of an asset.
// Persisted and sent on the wire: add cases only at the end.
enum class AssetType {
    movie,
    serial,
    season,
    episode,
};

template <>
struct EnumTraits<AssetType>
{
    static constexpr std::array<EnumCase<AssetType>, 4> cases{
        EnumCase<AssetType>{AssetType::movie, "movie", "movie"},
        EnumCase<AssetType>{AssetType::serial, "serial", "serial"},
        EnumCase<AssetType>{AssetType::season, "season", "season"},
        EnumCase<AssetType>{AssetType::episode, "episode", "episode"},
    };
};

} // namespace quenvia
