#pragma once
#include "../WireCodec.h"
#include "../asset/AssetCollectionDto.h"
#include "../asset/AssetListItemDto.h"
#include "../channel/ChannelDto.h"
#include "../enums/MainSectionItemsetType.h"
#include "BannerDto.h"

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
