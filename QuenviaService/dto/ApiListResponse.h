#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// A whole list with its count and optional paging values (channels, genres, schedules).
template <class T>
struct ApiListResponse
{
    std::vector<T> items;
    qint64 totalCount = 0;
    std::optional<qint64> skip;
    std::optional<qint64> take;

    bool operator==(const ApiListResponse &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("items", &ApiListResponse::items),
                          wire::field("totalCount", &ApiListResponse::totalCount),
                          wire::field("skip", &ApiListResponse::skip),
                          wire::field("take", &ApiListResponse::take)};
    }
};

} // namespace quenvia
