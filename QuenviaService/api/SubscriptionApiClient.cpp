/*
 * Reads subscriptions with GET requests: the caller's id becomes a path segment for one status,
 * while the offers come back as a plain, unpaged list.
 */
#include "api/SubscriptionApiClient.h"

namespace quenvia {

QCoro::Task<SubscriptionStatusDto> SubscriptionApiClient::getStatus(const QString &subscriptionId) const
{
    return request<SubscriptionStatusDto>(ApiPath("v1/subscriptions/status/").segment(subscriptionId), HttpMethod::get);
}

QCoro::Task<std::vector<SubscriptionDto>> SubscriptionApiClient::getSubscriptions() const
{
    return request<std::vector<SubscriptionDto>>("v1/subscriptions", HttpMethod::get);
}

} // namespace quenvia
