#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// Age rating.
// Persisted and sent on the wire: add cases only at the end.
enum class MpaaRating {
    G,
    PG,
    PG13,
    R,
    NC17,
};

template <>
struct EnumTraits<MpaaRating>
{
    static constexpr std::array<EnumCase<MpaaRating>, 5> cases{
        EnumCase<MpaaRating>{MpaaRating::G, "G", "G"},
        EnumCase<MpaaRating>{MpaaRating::PG, "PG", "PG"},
        EnumCase<MpaaRating>{MpaaRating::PG13, "PG13", "PG13"},
        EnumCase<MpaaRating>{MpaaRating::R, "R", "R"},
        EnumCase<MpaaRating>{MpaaRating::NC17, "NC17", "NC17"},
    };
};

} // namespace quenvia

namespace quenvia {

// The short text screens show for a rating.
inline QString ageLabel(MpaaRating rating)
{
    switch (rating) {
    case MpaaRating::G: return QStringLiteral("0+");
    case MpaaRating::PG: return QStringLiteral("6+");
    case MpaaRating::PG13: return QStringLiteral("12+");
    case MpaaRating::R: return QStringLiteral("16+");
    case MpaaRating::NC17: return QStringLiteral("18+");
    }
    return {};
}

} // namespace quenvia
