#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// How one asset relates to another (named when related assets are requested).
// Persisted and sent on the wire: add cases only at the end.
enum class AssetRelationType {
    similar,
    sequel,
};

template <>
struct EnumTraits<AssetRelationType>
{
    static constexpr std::array<EnumCase<AssetRelationType>, 2> cases{
        EnumCase<AssetRelationType>{AssetRelationType::similar, "similar", "similar"},
        EnumCase<AssetRelationType>{AssetRelationType::sequel, "sequel", "sequel"},
    };
};

} // namespace quenvia
