#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// One language variant of a holder's title and description.
struct LocalizedDataDto
{
    std::optional<QString> title;
    std::optional<QString> description;

    bool operator==(const LocalizedDataDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("title", &LocalizedDataDto::title),
                          wire::field("description", &LocalizedDataDto::description)};
    }
};

} // namespace quenvia
