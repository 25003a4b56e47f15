/*
 * Keeps the status of a subscription and its three dates, each optional, so a default-built object
 * stands for no information rather than for a canceled subscription.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/enums/SubscriptionStatus.h"

namespace quenvia {

// The answer of the subscription status request; every member may be missing.
struct SubscriptionStatusDto
{
    // SubscriptionStatus has no unknown case and its zero value is canceled, so only the optional
    // can express a missing status.
    std::optional<SubscriptionStatus> status;
    std::optional<QDateTime> connectedDate;
    std::optional<QDateTime> lastTransactionDate;
    std::optional<QDateTime> nextTransactionDate;

    bool operator==(const SubscriptionStatusDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("status", &SubscriptionStatusDto::status),
                          wire::field("connectedDate", &SubscriptionStatusDto::connectedDate),
                          wire::field("lastTransactionDate", &SubscriptionStatusDto::lastTransactionDate),
                          wire::field("nextTransactionDate", &SubscriptionStatusDto::nextTransactionDate)};
    }
};

} // namespace quenvia
