#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// Well-known asset collections by the key the API uses for them
// (enumFromRaw<AssetCollectionConst>(uri) recognises one).
enum class AssetCollectionConst {
    recommendation,
    nowWatching,
    continueWatching,
};

template <>
struct EnumTraits<AssetCollectionConst>
{
    static constexpr std::array<EnumCase<AssetCollectionConst>, 3> cases{
        EnumCase<AssetCollectionConst>{AssetCollectionConst::recommendation, "recommendation", "featured"},
        EnumCase<AssetCollectionConst>{AssetCollectionConst::nowWatching, "nowWatching", "now-watching"},
        EnumCase<AssetCollectionConst>{AssetCollectionConst::continueWatching, "continueWatching", "continue-watch"},
    };
};

} // namespace quenvia
