/*
 * Records how an account stands with a subscription: plan and price ids, billing cycle, renewal,
 * pause, trial, discount and the last payment. Members that are not optional cannot show that a
 * value is missing, so a default-built object looks like a canceled subscription with price 0 and
 * invalid dates. Optional members keep absent apart from zero. Nothing here checks one member
 * against another, such as status against cancelDate.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/enums/BillingPeriodUnit.h"
#include "dto/enums/PaymentProviders.h"
#include "dto/enums/PaymentStatus.h"
#include "dto/enums/SubscriptionStatus.h"

namespace quenvia {

// The account's own state of one subscription.
struct UserSubscriptionDto
{
    QUuid userId;
    // Plain text, not a UUID.
    std::optional<QString> subscriptionId;
    // Text like SubscriptionPlanDto::id, so these two compare directly;
    // PriceDto::subscriptionPlanId is a QUuid and does not.
    std::optional<QString> subscriptionPlanId;
    std::optional<QString> subscriptionPlanPriceId;
    std::optional<QString> subscriptionPlanOfferId;
    // Starts as canceled, the enum's first case, so a status that was never filled in cannot be
    // told from a real cancellation.
    SubscriptionStatus status{};
    // Starts as none. Its wire values are capitalized, as in "Google", and PriceDto keeps its
    // provider as text, so comparing the two needs a mapping.
    PaymentProviders subscriptionProvider{};
    qint64 price = 0;
    QString priceCurrency;
    // Capital R here, lower-case in the plan.
    bool isAutoRenewEnabled = false;
    std::optional<qint64> autoRenewMaxPeriods;
    std::optional<qint64> autoRenewPeriodsUsed;
    // A default-built QDateTime is invalid, so check isValid() on an object that was not decoded.
    QDateTime billingCycleStartDate;
    QDateTime billingCycleEndDate;
    // Count and unit belong together, as in SubscriptionPlanDto, but these are separate values and
    // nothing here keeps them equal to the plan's.
    qint64 billingPeriod = 0;
    BillingPeriodUnit billingPeriodUnit{};
    QDateTime connectedDate;
    // Start and end are separate optionals here and in the trial and discount pairs, so code must
    // handle one being set without the other.
    std::optional<QDateTime> pauseStartDate;
    std::optional<QDateTime> pauseEndDate;
    std::optional<QDateTime> cancelDate;
    std::optional<QDateTime> trialStartDate;
    std::optional<QDateTime> trialEndDate;
    std::optional<qint64> discountPrice;
    std::optional<QDateTime> discountStartDate;
    std::optional<QDateTime> discountEndDate;
    // PaymentStatus spells its case "cancelled" while SubscriptionStatus uses "canceled"; the two
    // enums are not interchangeable.
    std::optional<PaymentStatus> paymentLastStatus;
    std::optional<QDateTime> paymentLastDate;
    // Held apart from subscriptionProvider under its own key, and nothing here makes the two
    // equal.
    PaymentProviders paymentProvider{};
    std::optional<QString> paymentProviderSubscriptionId;
    std::optional<QString> paymentProviderPurchaseInfoToken;
    std::optional<QDateTime> paymentChargeLastTryDate;
    std::optional<qint64> paymentChargeCountTries;
    std::optional<QString> statusMessage;

    // QDateTime equality compares instants, so the same moment written in two time zones counts as
    // equal.
    bool operator==(const UserSubscriptionDto &) const = default;
    static constexpr auto wireFields()
    {
        // A new member left out of this tuple would still take part in operator==, but would have
        // no wire key here.
        return std::tuple{wire::field("userId", &UserSubscriptionDto::userId),
                          wire::field("subscriptionId", &UserSubscriptionDto::subscriptionId),
                          wire::field("subscriptionPlanId", &UserSubscriptionDto::subscriptionPlanId),
                          wire::field("subscriptionPlanPriceId", &UserSubscriptionDto::subscriptionPlanPriceId),
                          wire::field("subscriptionPlanOfferId", &UserSubscriptionDto::subscriptionPlanOfferId),
                          wire::field("status", &UserSubscriptionDto::status),
                          wire::field("subscriptionProvider", &UserSubscriptionDto::subscriptionProvider),
                          wire::field("price", &UserSubscriptionDto::price),
                          wire::field("priceCurrency", &UserSubscriptionDto::priceCurrency),
                          wire::field("isAutoRenewEnabled", &UserSubscriptionDto::isAutoRenewEnabled),
                          wire::field("autoRenewMaxPeriods", &UserSubscriptionDto::autoRenewMaxPeriods),
                          wire::field("autoRenewPeriodsUsed", &UserSubscriptionDto::autoRenewPeriodsUsed),
                          wire::field("billingCycleStartDate", &UserSubscriptionDto::billingCycleStartDate),
                          wire::field("billingCycleEndDate", &UserSubscriptionDto::billingCycleEndDate),
                          wire::field("billingPeriod", &UserSubscriptionDto::billingPeriod),
                          wire::field("billingPeriodUnit", &UserSubscriptionDto::billingPeriodUnit),
                          wire::field("connectedDate", &UserSubscriptionDto::connectedDate),
                          wire::field("pauseStartDate", &UserSubscriptionDto::pauseStartDate),
                          wire::field("pauseEndDate", &UserSubscriptionDto::pauseEndDate),
                          wire::field("cancelDate", &UserSubscriptionDto::cancelDate),
                          wire::field("trialStartDate", &UserSubscriptionDto::trialStartDate),
                          wire::field("trialEndDate", &UserSubscriptionDto::trialEndDate),
                          wire::field("discountPrice", &UserSubscriptionDto::discountPrice),
                          wire::field("discountStartDate", &UserSubscriptionDto::discountStartDate),
                          wire::field("discountEndDate", &UserSubscriptionDto::discountEndDate),
                          wire::field("paymentLastStatus", &UserSubscriptionDto::paymentLastStatus),
                          wire::field("paymentLastDate", &UserSubscriptionDto::paymentLastDate),
                          wire::field("paymentProvider", &UserSubscriptionDto::paymentProvider),
                          wire::field("paymentProviderSubscriptionId", &UserSubscriptionDto::paymentProviderSubscriptionId),
                          wire::field("paymentProviderPurchaseInfoToken", &UserSubscriptionDto::paymentProviderPurchaseInfoToken),
                          wire::field("paymentChargeLastTryDate", &UserSubscriptionDto::paymentChargeLastTryDate),
                          wire::field("paymentChargeCountTries", &UserSubscriptionDto::paymentChargeCountTries),
                          wire::field("statusMessage", &UserSubscriptionDto::statusMessage)};
    }
};

} // namespace quenvia
