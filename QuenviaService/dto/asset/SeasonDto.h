/*
 * Groups a season's texts, availability flags, pictures and episodes. It is the middle level of a
 * series: the season owns its episodes by value, so copying a season copies them too.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/asset/EpisodeDto.h"
#include "dto/asset/ImageInfoDto.h"

namespace quenvia {

// One season of a series with its episodes.
struct SeasonDto
{
    QUuid id;
    QString uri;
    QString title;
    std::optional<QString> titleOriginal;
    qint64 displayOrder = 0;
    // Three states: unset, false and true. Testing the optional itself tells only whether a value
    // is present, so an optional holding false still tests true.
    std::optional<bool> isAvailableInCountry;
    // The service spells this key with a capital V.
    std::optional<bool> isAVailableForPlay;
    std::optional<std::vector<ImageInfoDto>> posters;
    std::optional<std::vector<ImageInfoDto>> backgrounds;
    std::optional<std::vector<EpisodeDto>> episodes;

    bool operator==(const SeasonDto &) const = default;
    static constexpr auto wireFields()
    {
        // The key strings are the wire contract, so renaming a member must leave its string as it
        // is.
        return std::tuple{wire::field("id", &SeasonDto::id),
                          wire::field("uri", &SeasonDto::uri),
                          wire::field("title", &SeasonDto::title),
                          wire::field("titleOriginal", &SeasonDto::titleOriginal),
                          wire::field("displayOrder", &SeasonDto::displayOrder),
                          wire::field("isAvailableInCountry", &SeasonDto::isAvailableInCountry),
                          wire::field("isAVailableForPlay", &SeasonDto::isAVailableForPlay),
                          wire::field("posters", &SeasonDto::posters),
                          wire::field("backgrounds", &SeasonDto::backgrounds),
                          wire::field("episodes", &SeasonDto::episodes)};
    }
};

} // namespace quenvia
