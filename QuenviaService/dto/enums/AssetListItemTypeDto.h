#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// The kind of asset a listing or collection request asks for. The raw values start with a capital; queries carry
// the case name instead.
// Persisted and sent on the wire: add cases only at the end.
enum class AssetListItemTypeDto {
    movie,
    serial,
};

template <>
struct EnumTraits<AssetListItemTypeDto>
{
    static constexpr std::array<EnumCase<AssetListItemTypeDto>, 2> cases{
        EnumCase<AssetListItemTypeDto>{AssetListItemTypeDto::movie, "movie", "Movie"},
        EnumCase<AssetListItemTypeDto>{AssetListItemTypeDto::serial, "serial", "Serial"},
    };
};

} // namespace quenvia
