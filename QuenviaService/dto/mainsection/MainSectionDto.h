/*
 * Holds a main-page section as data: its texts and backgrounds, plus a page of rows, each a
 * MainSectionItemsetDto that in turn pages its own items. wireFields ties each member to its wire
 * key, and equality compares the whole tree by value.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/PagedResultDto.h"
#include "dto/asset/ImageInfoDto.h"
#include "dto/asset/LocalizedDataDto.h"
#include "dto/mainsection/MainSectionItemsetDto.h"

namespace quenvia {

// One main-page section; uri "tv" marks the TV section.
struct MainSectionDto
{
    // Plain text, not a UUID.
    QString id;
    QString uri;
    QString title;
    std::optional<QString> descriptionText;
    // Optional, so a section without a page of rows stays distinct from one whose page is empty.
    std::optional<PagedResultDto<MainSectionItemsetDto>> itemsets;
    std::optional<std::map<QString, LocalizedDataDto>> localizedData;
    std::optional<std::vector<ImageInfoDto>> backgrounds;

    bool operator==(const MainSectionDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &MainSectionDto::id),
                          wire::field("uri", &MainSectionDto::uri),
                          wire::field("title", &MainSectionDto::title),
                          wire::field("description", &MainSectionDto::descriptionText),
                          wire::field("itemsets", &MainSectionDto::itemsets),
                          wire::field("localizedData", &MainSectionDto::localizedData),
                          wire::field("backgrounds", &MainSectionDto::backgrounds)};
    }
};

} // namespace quenvia
