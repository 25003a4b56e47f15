/*
 * Places a programme on a channel between two dates, with its texts, pictures and rating. Channel
 * and programme are identified differently: one by QUuid, the other by number.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/asset/ImageInfoDto.h"

namespace quenvia {

// One programme of one channel.
struct EpgDto
{
    QDateTime startDate;
    QDateTime endDate;
    // The key is "channelId", with a small d, as with programID below; the strings in wireFields()
    // decide, not the member names.
    QUuid channelID;
    qint64 programID = 0;
    QString title;
    std::optional<QString> description;
    std::optional<std::vector<ImageInfoDto>> images16x9;
    // A plain number, not the MpaaRating of assets.
    std::optional<qint64> mpaaRating;

    bool operator==(const EpgDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("startDate", &EpgDto::startDate),
                          wire::field("endDate", &EpgDto::endDate),
                          wire::field("channelId", &EpgDto::channelID),
                          wire::field("programId", &EpgDto::programID),
                          wire::field("title", &EpgDto::title),
                          wire::field("description", &EpgDto::description),
                          wire::field("images16x9", &EpgDto::images16x9),
                          wire::field("mpaaRating", &EpgDto::mpaaRating)};
    }
};

} // namespace quenvia
