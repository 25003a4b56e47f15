/*
 * Describes a subscription plan: its billing period, renewal, trial and prices. A period is split
 * into a count and a BillingPeriodUnit, so both have to be read together, and the trial repeats
 * that pairing with optional members. wireFields uses the member names unchanged as wire keys,
 * description included.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/enums/BillingPeriodUnit.h"
#include "dto/subscription/PriceDto.h"

namespace quenvia {

// One plan of a subscription with its prices.
struct SubscriptionPlanDto
{
    // Plain text, not a UUID.
    QString id;
    // A QUuid like SubscriptionDto::id, so plan and offer can be matched without a conversion; the
    // plan's own text id and PriceDto::subscriptionPlanId cannot.
    QUuid subscriptionId;
    bool isEnabled = false;
    QString uri;
    qint64 billingPeriod = 0;
    // The braces give the enum's zero value, so a default-built plan does not hold an
    // indeterminate unit.
    BillingPeriodUnit billingPeriodUnit{};
    // Lower-case r here, capital in UserSubscriptionDto.
    bool isAutorenewEnabled = false;
    // Empty and 0 are different values here; test has_value() before using the number.
    std::optional<qint64> autorenewMaxPeriods;
    QString title;
    std::optional<QString> description;
    std::optional<QString> googleSubscriptionPlanId;
    std::optional<QString> appleSubscriptionPlanId;
    std::optional<qint64> trialDuration;
    // Optional separately from trialDuration, and nothing here ties the two, so check both before
    // working out a trial's length.
    std::optional<BillingPeriodUnit> trialDurationUnit;
    std::optional<std::vector<QString>> tags;
    // Order counts in operator==: two plans with the same prices in another order are unequal.
    std::vector<PriceDto> prices;

    bool operator==(const SubscriptionPlanDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &SubscriptionPlanDto::id),
                          wire::field("subscriptionId", &SubscriptionPlanDto::subscriptionId),
                          wire::field("isEnabled", &SubscriptionPlanDto::isEnabled),
                          wire::field("uri", &SubscriptionPlanDto::uri),
                          wire::field("billingPeriod", &SubscriptionPlanDto::billingPeriod),
                          wire::field("billingPeriodUnit", &SubscriptionPlanDto::billingPeriodUnit),
                          wire::field("isAutorenewEnabled", &SubscriptionPlanDto::isAutorenewEnabled),
                          wire::field("autorenewMaxPeriods", &SubscriptionPlanDto::autorenewMaxPeriods),
                          wire::field("title", &SubscriptionPlanDto::title),
                          wire::field("description", &SubscriptionPlanDto::description),
                          wire::field("googleSubscriptionPlanId", &SubscriptionPlanDto::googleSubscriptionPlanId),
                          wire::field("appleSubscriptionPlanId", &SubscriptionPlanDto::appleSubscriptionPlanId),
                          wire::field("trialDuration", &SubscriptionPlanDto::trialDuration),
                          wire::field("trialDurationUnit", &SubscriptionPlanDto::trialDurationUnit),
                          wire::field("tags", &SubscriptionPlanDto::tags),
                          wire::field("prices", &SubscriptionPlanDto::prices)};
    }
};

} // namespace quenvia
