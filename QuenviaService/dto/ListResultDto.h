#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// A whole list with its count (the country list).
template <class T>
struct ListResultDto
{
    qint64 totalCount = 0;
    std::vector<T> items;

    bool operator==(const ListResultDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("totalCount", &ListResultDto::totalCount),
                          wire::field("items", &ListResultDto::items)};
    }
};

} // namespace quenvia
