#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// The current profile's resume position in one item.
struct BookmarkDto
{
    QUuid assetId;
    std::optional<QUuid> serialId;
    // Whole seconds from the start.
    qint64 position = 0;
    QDateTime createdDate;

    bool operator==(const BookmarkDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("assetId", &BookmarkDto::assetId),
                          wire::field("serialId", &BookmarkDto::serialId),
                          wire::field("position", &BookmarkDto::position),
                          wire::field("createdDate", &BookmarkDto::createdDate)};
    }
};

} // namespace quenvia
