#pragma once
#include "api/BaseApiClient.h"
#include "dto/ApiListResponse.h"
#include "dto/channel/EpgDto.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace quenvia {

// The programme guide: what is on air now and a schedule for a time range.
// Stateless; make one per call. Calls with a result throw ApiError; calls without one
// return whether a 2xx answer arrived.
class EpgApiClient : public BaseApiClient
{
public:
    using BaseApiClient::BaseApiClient;

    QCoro::Task<std::vector<EpgDto>> getOnAir(const std::vector<QUuid> &channelIds) const;
    QCoro::Task<ApiListResponse<EpgDto>> getSchedule(const std::vector<QUuid> &channelIds, const QDateTime &startDate,
                                                      const QDateTime &endDate) const;
};

} // namespace quenvia
