#pragma once
#include "dto/auth/OnetimeTokenResponse.h"
#include "dto/subscription/SubscriptionDto.h"
#include "models/SubscriptionModel.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace quenvia {

// Turns the service's subscription offers into what the subscription screen
// shows: prices with their currency, billing periods and trials in Russian (or
// English for the price texts), the active subscription and the web link.
namespace SubscriptionOffers {

// An amount in a currency as a viewer reads it: "399 ₽", "4,34 $" (Russian)
// or "₽399", "$4.34" (English). Whole amounts show no decimals; a currency
// without a known sign keeps its code ("399 KZT"). A non-finite amount gives "".
QString formatPrice(double amount, const QString &currency, bool english);

// "в месяц", "за 3 месяца", "per month", "per 3 months".
QString billingPeriodText(qint64 count, BillingPeriodUnit unit, bool english);
// "7 дней", "1 месяц", "7 days".
QString durationText(qint64 count, BillingPeriodUnit unit, bool english);

// The date a trial of that length taken at `start` ends; none for a length
// that is not positive.
std::optional<QDateTime> trialEnd(const QDateTime &start, qint64 count, BillingPeriodUnit unit);

// The price the service sells a plan for on its web site: the first enabled
// price that is not an app store's; none when the plan has no such price.
std::optional<PriceDto> webPrice(const SubscriptionPlanDto &plan);

// "≈ 3,99 € · 4,34 $": the alternate amounts a price carries in other
// currencies than its own; "" when it carries none.
QString alternatesText(const PriceDto &price, bool english);

// The service's own plans on offer (enabled offers and plans with a web
// price), whether the account has an active subscription and who it is paid
// through. The app-store plans are the store's to fill.
SubscriptionModel buildModel(const std::vector<SubscriptionDto> &offers, const QDateTime &now, bool english);

// The uris whose status the screen checks: one per enabled offer.
QStringList statusUris(const std::vector<SubscriptionDto> &offers);

// The one-time sign-in link to the site's subscription page; the site root
// when there is no token.
QString webLink(const QString &siteUrl, const std::optional<OnetimeTokenResponse> &token);

// Who an active subscription is paid through, for the screen.
QString providerText(PaymentProviders provider);

} // namespace SubscriptionOffers

} // namespace quenvia
