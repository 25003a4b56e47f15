#pragma once
#include "api/BaseApiClient.h"
#include "dto/ApiListResponse.h"
#include "dto/channel/ChannelDto.h"
#include "dto/channel/ChannelGenreDto.h"
#include "dto/channel/ChannelStreamDto.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace quenvia {

// TV channels, their genres and a channel's stream address.
// Stateless; make one per call. Calls with a result throw ApiError; calls without one
// return whether a 2xx answer arrived.
class ChannelApiClient : public BaseApiClient
{
public:
    using BaseApiClient::BaseApiClient;

    QCoro::Task<ApiListResponse<ChannelDto>> getChannels(std::optional<std::vector<QUuid>> ids = {}) const;
    QCoro::Task<ApiListResponse<ChannelGenreDto>> getGenres() const;
    // The id as the caller passes it (the player passes the channel UUID in upper case).
    QCoro::Task<ChannelStreamDto> getChannelStream(const QString &channelId) const;
    // The id goes into the query, not the path.
    QCoro::Task<ChannelDto> getChannel(const QUuid &channelId) const;
    QCoro::Task<ApiListResponse<ChannelDto>> getPopularChannels() const;
};

} // namespace quenvia
