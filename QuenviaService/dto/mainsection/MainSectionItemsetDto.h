/*
 * Describes a row of a main-page section: what kind of items it has, how it is shown and the items
 * themselves. Items can be held as a page of mixed items, a collection or a page of channels,
 * three optional members that nothing here forces to agree with itemsType. In wireFields the three
 * kinds and the collection get readers of their own, while the remaining members use the plain
 * field entry.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/PagedResultDto.h"
#include "dto/asset/AssetCollectionDto.h"
#include "dto/asset/ImageInfoDto.h"
#include "dto/asset/LocalizedDataDto.h"
#include "dto/channel/ChannelDto.h"
#include "dto/enums/MainSectionItemsetDataSourceType.h"
#include "dto/enums/MainSectionItemsetDisplayType.h"
#include "dto/enums/MainSectionItemsetType.h"
#include "dto/mainsection/MainSectionItemDto.h"

namespace quenvia {

// One row of a main-page section.
struct MainSectionItemsetDto
{
    QUuid id;
    // A QUuid, while MainSectionDto::id is text, so matching a row to its section needs a
    // conversion; QUuid::toString() adds braces by default.
    QUuid mainSectionId;
    QString uri;
    std::optional<QString> contentUri;
    // Starts as unknown, the same value that wireFields hands to readKindOr as the fallback.
    MainSectionItemsetType itemsType = MainSectionItemsetType::unknown;
    // Lower-case s, as the service spells it.
    MainSectionItemsetDataSourceType datasourceType = MainSectionItemsetDataSourceType::unknown;
    MainSectionItemsetDisplayType displayType = MainSectionItemsetDisplayType::unknown;
    std::optional<QString> title;
    std::optional<QString> descriptionText;
    std::optional<std::vector<ImageInfoDto>> backgrounds;
    // Items in this page carry their own type, so look at that, not at the row's itemsType, to see
    // which member of an item to read.
    std::optional<PagedResultDto<MainSectionItemDto>> content;
    // A collection that does not decode is dropped, so one bad collection does not cost the whole page.
    std::optional<AssetCollectionDto> assetCollection;
    std::optional<PagedResultDto<ChannelDto>> tvChannels;
    std::optional<std::map<QString, LocalizedDataDto>> localizedData;

    bool operator==(const MainSectionItemsetDto &) const = default;
    static constexpr auto wireFields()
    {
        // itemsType, datasourceType, displayType and assetCollection need fieldWith; a plain field
        // entry would lose the fallback to unknown and the dropping of a broken collection.
        return std::tuple{wire::field("id", &MainSectionItemsetDto::id),
                          wire::field("mainSectionId", &MainSectionItemsetDto::mainSectionId),
                          wire::field("uri", &MainSectionItemsetDto::uri),
                          wire::field("contentUri", &MainSectionItemsetDto::contentUri),
                          wire::fieldWith("itemsType", &MainSectionItemsetDto::itemsType,
                                          &wire::readKindOr<MainSectionItemsetType, MainSectionItemsetType::unknown>),
                          wire::fieldWith("datasourceType", &MainSectionItemsetDto::datasourceType,
                                          &wire::readKindOr<MainSectionItemsetDataSourceType, MainSectionItemsetDataSourceType::unknown>),
                          wire::fieldWith("displayType", &MainSectionItemsetDto::displayType,
                                          &wire::readKindOr<MainSectionItemsetDisplayType, MainSectionItemsetDisplayType::unknown>),
                          wire::field("title", &MainSectionItemsetDto::title),
                          wire::field("description", &MainSectionItemsetDto::descriptionText),
                          wire::field("backgrounds", &MainSectionItemsetDto::backgrounds),
                          wire::field("content", &MainSectionItemsetDto::content),
                          wire::fieldWith("assetCollection", &MainSectionItemsetDto::assetCollection,
                                          &wire::readOrNone<AssetCollectionDto>),
                          wire::field("tvChannels", &MainSectionItemsetDto::tvChannels),
                          wire::field("localizedData", &MainSectionItemsetDto::localizedData)};
    }
};

} // namespace quenvia
