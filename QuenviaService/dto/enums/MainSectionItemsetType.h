#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// The kind of a main-page item or of a row's items.
// Persisted and sent on the wire: add cases only at the end.
enum class MainSectionItemsetType {
    asset,
    tvChannel,
    banner,
    unknown,
    assetCollection,
};

template <>
struct EnumTraits<MainSectionItemsetType>
{
    static constexpr std::array<EnumCase<MainSectionItemsetType>, 5> cases{
        EnumCase<MainSectionItemsetType>{MainSectionItemsetType::asset, "asset", "asset"},
        EnumCase<MainSectionItemsetType>{MainSectionItemsetType::tvChannel, "tvChannel", "tvChannel"},
        EnumCase<MainSectionItemsetType>{MainSectionItemsetType::banner, "banner", "banner"},
        EnumCase<MainSectionItemsetType>{MainSectionItemsetType::unknown, "unknown", "unknown"},
        EnumCase<MainSectionItemsetType>{MainSectionItemsetType::assetCollection, "assetCollection", "assetCollection"},
    };
};

} // namespace quenvia
