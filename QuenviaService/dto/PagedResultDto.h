#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// One page of a longer list; the answer form of every paged request.
template <class T>
struct PagedResultDto
{
    qint64 totalCount = 0;
    std::optional<qint64> skip;
    std::optional<qint64> take;
    std::vector<T> items;

    bool operator==(const PagedResultDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("totalCount", &PagedResultDto::totalCount),
                          wire::field("skip", &PagedResultDto::skip),
                          wire::field("take", &PagedResultDto::take),
                          wire::field("items", &PagedResultDto::items)};
    }
};

} // namespace quenvia
