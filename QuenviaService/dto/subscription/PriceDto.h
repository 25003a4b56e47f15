/*
 * Holds a price of a subscription plan, with optional trial and alternate amounts, and maps it to
 * wire keys. The main price is a whole number with its currency beside it, while the trial and
 * alternate amounts are doubles, and the alternates name their currency in the member name.
 * Nothing here converts between the amounts or checks that they agree.
 */
#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// One price of a plan.
struct PriceDto
{
    // Plain text, not a UUID.
    QString id;
    bool isEnabled = false;
    // A QUuid, whereas SubscriptionPlanDto::id is text; compare the two only after converting one
    // of them.
    QUuid subscriptionPlanId;
    // Plain text here, an enumeration in UserSubscriptionDto.
    QString subscriptionProvider;
    QString uri;
    qint64 price = 0;
    QString priceCurrency;
    // Empty means no trial price was given, which differs from a trial price of 0.0.
    std::optional<double> trialPrice;
    std::optional<double> priceAlternateEur;
    std::optional<double> trialPriceAlternateEur;
    std::optional<double> priceAlternateUsd;
    std::optional<double> trialPriceAlternateUsd;
    std::optional<double> priceAlternateRub;
    std::optional<double> trialPriceAlternateRub;

    // Doubles are compared exactly, so 4.99 and a sum that only rounds to 4.99 count as different.
    bool operator==(const PriceDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &PriceDto::id),
                          wire::field("isEnabled", &PriceDto::isEnabled),
                          wire::field("subscriptionPlanId", &PriceDto::subscriptionPlanId),
                          wire::field("subscriptionProvider", &PriceDto::subscriptionProvider),
                          wire::field("uri", &PriceDto::uri),
                          wire::field("price", &PriceDto::price),
                          wire::field("priceCurrency", &PriceDto::priceCurrency),
                          wire::field("trialPrice", &PriceDto::trialPrice),
                          wire::field("priceAlternateEur", &PriceDto::priceAlternateEur),
                          wire::field("trialPriceAlternateEur", &PriceDto::trialPriceAlternateEur),
                          wire::field("priceAlternateUsd", &PriceDto::priceAlternateUsd),
                          wire::field("trialPriceAlternateUsd", &PriceDto::trialPriceAlternateUsd),
                          wire::field("priceAlternateRub", &PriceDto::priceAlternateRub),
                          wire::field("trialPriceAlternateRub", &PriceDto::trialPriceAlternateRub)};
    }
};

} // namespace quenvia
