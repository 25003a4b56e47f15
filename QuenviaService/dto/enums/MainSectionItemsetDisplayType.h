/*
 * Lists the row layouts and, in EnumTraits, the table that ties each enumerator to its case name
 * and raw value. Code that knows only the enum type can look up the texts there.
 */
#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// The layout of a main-page row.
// Persisted and sent on the wire: add cases only at the end.
enum class MainSectionItemsetDisplayType {
    // Numbered from 0, so carousel is 6 and unknown 7. Inserting a case before carousel would
    // shift them to 7 and 8.
    verticalPoster,
    verticalPosterBig,
    horizontalPoster,
    horizontalPosterBig,
    horizontalPreview,
    squarePoster,
    carousel,
    unknown,
};

// The specialization must be visible before anything instantiates EnumTraits for this enum.
template <>
struct EnumTraits<MainSectionItemsetDisplayType>
{
    // The size is written out: a ninth entry does not compile until 8 is raised to 9.
    static constexpr std::array<EnumCase<MainSectionItemsetDisplayType>, 8> cases{
        EnumCase<MainSectionItemsetDisplayType>{MainSectionItemsetDisplayType::verticalPoster, "verticalPoster", "verticalPoster"},
        EnumCase<MainSectionItemsetDisplayType>{MainSectionItemsetDisplayType::verticalPosterBig, "verticalPosterBig", "verticalPosterBig"},
        EnumCase<MainSectionItemsetDisplayType>{MainSectionItemsetDisplayType::horizontalPoster, "horizontalPoster", "horizontalPoster"},
        EnumCase<MainSectionItemsetDisplayType>{MainSectionItemsetDisplayType::horizontalPosterBig, "horizontalPosterBig", "horizontalPosterBig"},
        EnumCase<MainSectionItemsetDisplayType>{MainSectionItemsetDisplayType::horizontalPreview, "horizontalPreview", "horizontalPreview"},
        EnumCase<MainSectionItemsetDisplayType>{MainSectionItemsetDisplayType::squarePoster, "squarePoster", "squarePoster"},
        EnumCase<MainSectionItemsetDisplayType>{MainSectionItemsetDisplayType::carousel, "carousel", "carousel"},
        EnumCase<MainSectionItemsetDisplayType>{MainSectionItemsetDisplayType::unknown, "unknown", "unknown"},
    };
};

} // namespace quenvia
