#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// The kind of item a banner links to.
// Persisted and sent on the wire: add cases only at the end.
enum class LinkItemType {
    asset,
    tvChannel,
    subscription,
};

template <>
struct EnumTraits<LinkItemType>
{
    static constexpr std::array<EnumCase<LinkItemType>, 3> cases{
        EnumCase<LinkItemType>{LinkItemType::asset, "asset", "asset"},
        EnumCase<LinkItemType>{LinkItemType::tvChannel, "tvChannel", "tvChannel"},
        EnumCase<LinkItemType>{LinkItemType::subscription, "subscription", "subscription"},
    };
};

} // namespace quenvia
