#pragma once
#include "dto/WireCodec.h"
#include "dto/enums/AssetType.h"

namespace quenvia {

// One favourite of the current profile; the list is also kept in the on-disk cache in this form.
struct FavoritesDto
{
    QUuid id;
    std::optional<QUuid> serialId;
    AssetType type{};
    // "createDate", not the "createdDate" of bookmarks.
    QDateTime createDate;

    bool operator==(const FavoritesDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &FavoritesDto::id),
                          wire::field("serialId", &FavoritesDto::serialId),
                          wire::field("type", &FavoritesDto::type),
                          wire::field("createDate", &FavoritesDto::createDate)};
    }
};

} // namespace quenvia
