#pragma once
#include "api/BaseApiClient.h"
#include "dto/subscription/SubscriptionDto.h"
#include "dto/subscription/SubscriptionStatusDto.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace quenvia {

// Subscription offers and the status of one subscription.
// Stateless; make one per call. Calls with a result throw ApiError; calls without one
// return whether a 2xx answer arrived.
class SubscriptionApiClient : public BaseApiClient
{
public:
    using BaseApiClient::BaseApiClient;

    QCoro::Task<SubscriptionStatusDto> getStatus(const QString &subscriptionId) const;
    QCoro::Task<std::vector<SubscriptionDto>> getSubscriptions() const;
};

} // namespace quenvia
