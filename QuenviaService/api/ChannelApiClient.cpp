/*
 * Turns each channel query into one GET through the inherited request(), with the expected answer
 * type as its template argument. Channel ids travel as query parameters, except in the stream
 * call, which puts its id into the path.
 */
#include "api/ChannelApiClient.h"

namespace quenvia {

QCoro::Task<ApiListResponse<ChannelDto>> ChannelApiClient::getChannels(std::optional<std::vector<QUuid>> ids) const
{
    ApiParameters parameters;
    parameters.setIds("ids", ids);
    return request<ApiListResponse<ChannelDto>>("v1/channels", HttpMethod::get, std::move(parameters));
}

QCoro::Task<ApiListResponse<ChannelGenreDto>> ChannelApiClient::getGenres() const
{
    return request<ApiListResponse<ChannelGenreDto>>("v1/channels/genres", HttpMethod::get);
}

QCoro::Task<ChannelStreamDto> ChannelApiClient::getChannelStream(const QString &channelId) const
{
    // The id is a segment between two fixed parts: for the id ABC the path is
    // v1/tv-channels/ABC/stream.
    return request<ChannelStreamDto>(ApiPath("v1/tv-channels/").segment(channelId).append(u"/stream"), HttpMethod::get);
}

QCoro::Task<ChannelDto> ChannelApiClient::getChannel(const QUuid &channelId) const
{
    return request<ChannelDto>("v1/channels", HttpMethod::get, ApiParameters().set("id", channelId));
}

QCoro::Task<ApiListResponse<ChannelDto>> ChannelApiClient::getPopularChannels() const
{
    return request<ApiListResponse<ChannelDto>>("v1/channels/popular1", HttpMethod::get);
}

} // namespace quenvia
