#pragma once
#include "models/SubscriptionAppleModel.h"
#include "models/SubscriptionQuenviaModel.h"
#include "dto/enums/PaymentProviders.h"

#include <optional>
#include <vector>

namespace quenvia {

// What the subscription screen shows once loaded.
struct SubscriptionModel
{
    std::vector<SubscriptionAppleModel> appleSubscriptions;
    std::vector<SubscriptionQuenviaModel> quenviaSubscriptions;
    bool hasActiveSubscription = false;
    // Who the active subscription is paid through; none without one.
    std::optional<PaymentProviders> paymentProvider;
};

} // namespace quenvia
