#pragma once
#include "api/BaseApiClient.h"
#include "dto/asset/ContentComplaintRequest.h"
#include "dto/enums/ComplaintType.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace quenvia {

// Reports a playback problem with an on-demand asset or a channel.
// Stateless; make one per call. Calls with a result throw ApiError; calls without one
// return whether a 2xx answer arrived.
class ContentComplaintApiClient : public BaseApiClient
{
public:
    using BaseApiClient::BaseApiClient;

    QCoro::Task<bool> sendVodComplaint(const QUuid &itemId, ComplaintType type,
                                       std::optional<QString> description = {}) const;
    QCoro::Task<bool> sendTvComplaint(const QUuid &itemId, ComplaintType type,
                                      std::optional<QString> description = {}) const;
};

} // namespace quenvia
