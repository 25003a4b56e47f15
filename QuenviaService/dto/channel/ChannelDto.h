#pragma once
#include "dto/WireCodec.h"
#include "dto/asset/ImageInfoDto.h"

namespace quenvia {

// One live TV channel.
// Its key order differs from the declared order; wireFields() gives the one the service uses.
struct ChannelDto
{
    QUuid id;
    QUuid genreID;
    QString title;
    std::optional<std::vector<ImageInfoDto>> images16x9;
    std::optional<std::vector<ImageInfoDto>> images3x1;
    std::optional<QString> genre;
    std::optional<QString> streamURL;
    qint64 tunerPosition = 0;
    // Greater than 0 means timeshift-capable.
    qint64 timeshiftDuration = 0;

    bool operator==(const ChannelDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &ChannelDto::id),
                          wire::field("genreId", &ChannelDto::genreID),
                          wire::field("genre", &ChannelDto::genre),
                          wire::field("title", &ChannelDto::title),
                          wire::field("images16x9", &ChannelDto::images16x9),
                          wire::field("images3x1", &ChannelDto::images3x1),
                          wire::field("streamUrl", &ChannelDto::streamURL),
                          wire::field("tunerPosition", &ChannelDto::tunerPosition),
                          wire::field("timeshiftDuration", &ChannelDto::timeshiftDuration)};
    }
};

} // namespace quenvia
