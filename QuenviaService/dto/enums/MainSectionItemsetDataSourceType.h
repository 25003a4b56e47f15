#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// Where a main-page row's items come from; defaut travels as "static".
// Persisted and sent on the wire: add cases only at the end.
enum class MainSectionItemsetDataSourceType {
    defaut,
    bookmark,
    favorite,
    recommendation,
    watched,
    unknown,
};

template <>
struct EnumTraits<MainSectionItemsetDataSourceType>
{
    static constexpr std::array<EnumCase<MainSectionItemsetDataSourceType>, 6> cases{
        EnumCase<MainSectionItemsetDataSourceType>{MainSectionItemsetDataSourceType::defaut, "defaut", "static"},
        EnumCase<MainSectionItemsetDataSourceType>{MainSectionItemsetDataSourceType::bookmark, "bookmark", "bookmark"},
        EnumCase<MainSectionItemsetDataSourceType>{MainSectionItemsetDataSourceType::favorite, "favorite", "favorite"},
        EnumCase<MainSectionItemsetDataSourceType>{MainSectionItemsetDataSourceType::recommendation, "recommendation", "recommendation"},
        EnumCase<MainSectionItemsetDataSourceType>{MainSectionItemsetDataSourceType::watched, "watched", "watched"},
        EnumCase<MainSectionItemsetDataSourceType>{MainSectionItemsetDataSourceType::unknown, "unknown", "unknown"},
    };
};

} // namespace quenvia
