#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// One entry of the current profile's watch history.
struct WatchedDto
{
    QUuid id;
    QDateTime lastDate;
    std::optional<QUuid> serialId;

    bool operator==(const WatchedDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &WatchedDto::id),
                          wire::field("lastDate", &WatchedDto::lastDate),
                          wire::field("serialId", &WatchedDto::serialId)};
    }
};

} // namespace quenvia
