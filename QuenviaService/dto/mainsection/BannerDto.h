/*
 * Carries a main-page banner between its wire form and typed members. The table in wireFields
 * pairs each wire key with the member that holds it, so a codec can walk the struct without
 * knowing it. Each member is optional, which keeps an absent value distinct from an empty text or
 * list.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/asset/ImageInfoDto.h"
#include "dto/enums/LinkItemType.h"

namespace quenvia {

// One banner of a main-page row; it links to an asset, a channel or a subscription.
struct BannerDto
{
    std::optional<QString> title;
    // The wire key is "description", not the member's name.
    std::optional<QString> descriptionText;
    // Plain text, not a UUID.
    std::optional<QString> linkItemId;
    std::optional<QString> linkItemUri;
    std::optional<LinkItemType> linkItemType;
    std::optional<QString> linkSrc;
    std::optional<std::vector<ImageInfoDto>> main;
    std::optional<std::vector<ImageInfoDto>> backgrounds;

    bool operator==(const BannerDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("title", &BannerDto::title),
                          wire::field("description", &BannerDto::descriptionText),
                          wire::field("linkItemId", &BannerDto::linkItemId),
                          wire::field("linkItemUri", &BannerDto::linkItemUri),
                          wire::field("linkItemType", &BannerDto::linkItemType),
                          wire::field("linkSrc", &BannerDto::linkSrc),
                          wire::field("main", &BannerDto::main),
                          wire::field("backgrounds", &BannerDto::backgrounds)};
    }
};

} // namespace quenvia
