/*
 * Posts a complaint about one item. Both methods build the same ContentComplaintRequest from their
 * arguments and differ only in the endpoint, which alone tells an on-demand item from a channel.
 */
#include "api/ContentComplaintApiClient.h"

namespace quenvia {

QCoro::Task<bool> ContentComplaintApiClient::sendVodComplaint(const QUuid &itemId, ComplaintType type,
    std::optional<QString> description) const
{
    return send("v1/complaints/vod", HttpMethod::post,
                ApiParameters::fromRecord(ContentComplaintRequest(itemId, type, std::move(description))));
}

QCoro::Task<bool> ContentComplaintApiClient::sendTvComplaint(const QUuid &itemId, ComplaintType type,
    std::optional<QString> description) const
{
    return send("v1/complaints/tv", HttpMethod::post,
                ApiParameters::fromRecord(ContentComplaintRequest(itemId, type, std::move(description))));
}

} // namespace quenvia
