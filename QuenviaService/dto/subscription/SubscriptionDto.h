/*
 * Groups a subscription offer with its plans and, optionally, the account's state of it. The
 * nesting runs from the offer to SubscriptionPlanDto to PriceDto, while UserSubscriptionDto refers
 * to a plan and a price through text ids. wireFields lists the top-level keys; the nested structs
 * bring their own tables.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/subscription/SubscriptionPlanDto.h"
#include "dto/subscription/UserSubscriptionDto.h"

namespace quenvia {

// One subscription offer with its plans and, when the answer carries it, the user's state.
struct SubscriptionDto
{
    // UserSubscriptionDto::subscriptionId is optional text, so it cannot be compared with this
    // QUuid directly.
    QUuid id;
    bool isEnabled = false;
    QString uri;
    QString title;
    std::optional<bool> isPromo;
    std::optional<QString> descriptionText;
    std::optional<QString> googleSubscriptionId;
    std::optional<QString> appleSubscriptionId;
    // Not optional, unlike userSubscription: an offer without plans is held as an empty vector.
    std::vector<SubscriptionPlanDto> subscriptionPlans;
    std::optional<UserSubscriptionDto> userSubscription;

    bool operator==(const SubscriptionDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &SubscriptionDto::id),
                          wire::field("isEnabled", &SubscriptionDto::isEnabled),
                          wire::field("uri", &SubscriptionDto::uri),
                          wire::field("title", &SubscriptionDto::title),
                          wire::field("isPromo", &SubscriptionDto::isPromo),
                          wire::field("description", &SubscriptionDto::descriptionText),
                          wire::field("googleSubscriptionId", &SubscriptionDto::googleSubscriptionId),
                          wire::field("appleSubscriptionId", &SubscriptionDto::appleSubscriptionId),
                          wire::field("subscriptionPlans", &SubscriptionDto::subscriptionPlans),
                          wire::field("userSubscription", &SubscriptionDto::userSubscription)};
    }
};

} // namespace quenvia
