/*
 * Models a collection of assets as its own fields plus an optional page of list rows, which is
 * itself a templated record. The static table supplies the key for each member, so the nested page
 * and the localized texts hang off the same description as the simple fields.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/PagedResultDto.h"
#include "dto/asset/AssetListItemDto.h"
#include "dto/asset/LocalizedDataDto.h"

namespace quenvia {

// A named collection of assets with a display priority and optionally a page of them.
struct AssetCollectionDto
{
    QUuid id;
    QString uri;
    QString title;
    qint64 displayPriority = 0;
    std::optional<QString> descriptionText;
    std::optional<std::map<QString, LocalizedDataDto>> localizedData;
    std::optional<PagedResultDto<AssetListItemDto>> assets;

    bool operator==(const AssetCollectionDto &) const = default;
    static constexpr auto wireFields()
    {
        // Key and member name differ here: "description" is stored in descriptionText.
        return std::tuple{wire::field("id", &AssetCollectionDto::id),
                          wire::field("uri", &AssetCollectionDto::uri),
                          wire::field("title", &AssetCollectionDto::title),
                          wire::field("displayPriority", &AssetCollectionDto::displayPriority),
                          wire::field("description", &AssetCollectionDto::descriptionText),
                          wire::field("localizedData", &AssetCollectionDto::localizedData),
                          wire::field("assets", &AssetCollectionDto::assets)};
    }
};

} // namespace quenvia
