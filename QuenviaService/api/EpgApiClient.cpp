/*
 * Asks the guide about several channels in a single GET, with their ids joined into one channelIds
 * parameter. The answers differ in shape: on-air is read as a plain vector, the schedule as an
 * ApiListResponse.
 */
#include "api/EpgApiClient.h"

namespace quenvia {

QCoro::Task<std::vector<EpgDto>> EpgApiClient::getOnAir(const std::vector<QUuid> &channelIds) const
{
    return request<std::vector<EpgDto>>("v1/epg/on-air", HttpMethod::get,
                                        ApiParameters().set("channelIds", ApiParameters::joinIds(channelIds)));
}

QCoro::Task<ApiListResponse<EpgDto>> EpgApiClient::getSchedule(const std::vector<QUuid> &channelIds, const QDateTime &startDate,
    const QDateTime &endDate) const
{
    ApiParameters parameters;
    parameters.set("channelIds", ApiParameters::joinIds(channelIds)).set("startDate", startDate).set("endDate", endDate);
    return request<ApiListResponse<EpgDto>>("v1/epg/schedule", HttpMethod::get, std::move(parameters));
}

} // namespace quenvia
