#pragma once
#include "dto/WireCodec.h"
#include "dto/asset/AssetCollectionDto.h"
#include "dto/asset/AssetListItemDto.h"
#include "dto/channel/ChannelDto.h"
#include "dto/enums/MainSectionItemsetType.h"
#include "dto/mainsection/BannerDto.h"

namespace quenvia {

// One item of a main-page row; type names which member carries it, but decoding ties nothing together.
struct MainSectionItemDto
{
    MainSectionItemsetType type = MainSectionItemsetType::unknown;
    std::optional<AssetListItemDto> asset;
    std::optional<ChannelDto> tvChannel;
    std::optional<BannerDto> banner;
    // Unlike a row's, a broken collection fails the item.
    std::optional<AssetCollectionDto> assetCollection;

    bool operator==(const MainSectionItemDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::fieldWith("type", &MainSectionItemDto::type,
                                          &wire::readKindOr<MainSectionItemsetType, MainSectionItemsetType::unknown>),
                          wire::field("asset", &MainSectionItemDto::asset),
                          wire::field("tvChannel", &MainSectionItemDto::tvChannel),
                          wire::field("banner", &MainSectionItemDto::banner),
                          wire::field("assetCollection", &MainSectionItemDto::assetCollection)};
    }
};

} // namespace quenvia
