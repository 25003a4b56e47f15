/*
 * Checks the reading and writing of subscriptions with their plans, prices and the user's own
 * subscription, and of the short status answer. Unlike display kinds elsewhere in these tests, the
 * enumerations here are strict: unlisted text fails and names its path. Decoded fixtures are
 * compared first, then edited copies run through the decoder map, and finally the encoded keys and
 * round trips are checked. Several JSON keys differ from the C++ names or from each other by one
 * letter's case, and the rows hold those spellings in place.
 */
#include "DtoTestSupport.h"

#include "dto/subscription/SubscriptionDto.h"
#include "dto/subscription/SubscriptionStatusDto.h"

using namespace quenvia;
using namespace quenvia::test;

namespace {

// Decoders by the name used in the variant rows. The single subscription and the user part have
// their own entries, which keeps paths short; the list entry shows the same kind of fault with its
// index in front.
const Decoders &decoders()
{
    static const Decoders d{
        {"subscriptions", decoderOf<std::vector<SubscriptionDto>>()},
        {"subscription", decoderOf<SubscriptionDto>()},
        {"user", decoderOf<UserSubscriptionDto>()},
        {"status", decoderOf<SubscriptionStatusDto>()},
    };
    return d;
}

// Paths into the single-subscription fixture, so a plan, a price or the user part can be decoded
// alone.
const char *const kPlan = "subscription#/subscriptionPlans/0";
const char *const kPrice = "subscription#/subscriptionPlans/0/prices/0";
const char *const kUser = "subscription#/userSubscription";

} // namespace

class TstSubscriptionDto : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void realisticAnswers()
    {
        const auto list = decodeFixture<std::vector<SubscriptionDto>>("subscriptions");
        QCOMPARE(list.size(), size_t(2));
        const SubscriptionDto &premium = list[0];
        // This member is filled from the JSON key description; the name descriptionText exists in
        // C++ alone.
        QCOMPARE(premium.descriptionText, QStringLiteral("Все фильмы и каналы"));
        const SubscriptionPlanDto &plan = premium.subscriptionPlans.at(0);
        QCOMPARE(plan.id, QStringLiteral("plan-month"));
        QCOMPARE(plan.billingPeriodUnit, BillingPeriodUnit::month);
        // The trial unit may be absent. Comparing with == also fails on an empty value, so no
        // separate presence check is needed.
        QVERIFY(plan.trialDurationUnit == BillingPeriodUnit::day);
        QCOMPARE(plan.description, QStringLiteral("Помесячная оплата"));
        const PriceDto &price = plan.prices.at(0);
        QCOMPARE(price.price, 499);
        // A price keeps its provider as free text, whereas the user's subscription reads it into
        // an enumeration.
        QCOMPARE(price.subscriptionProvider, QStringLiteral("AppStore"));
        QCOMPARE(*price.trialPrice, 0.5);
        QVERIFY(price.priceAlternateUsd && !price.priceAlternateEur && !price.trialPriceAlternateRub);
        const UserSubscriptionDto &user = *premium.userSubscription;
        QCOMPARE(user.subscriptionProvider, PaymentProviders::apple);
        QCOMPARE(user.paymentProvider, PaymentProviders::apple);
        QCOMPARE(user.billingCycleEndDate, QDateTime(QDate(2024, 4, 1), QTime(0, 0), Qt::UTC));
        QVERIFY(user.paymentLastStatus == PaymentStatus::success);
        QVERIFY(!user.cancelDate && !user.discountPrice);
        // A subscription may have an empty list of plans, but the list itself is required, as a
        // variant row below shows.
        QVERIFY(list[1].subscriptionPlans.empty() && !list[1].userSubscription);

        QVERIFY(decodeJson<std::vector<SubscriptionDto>>("[]").empty());
        // The status answer has no required members, and a null status counts as an absent one, so
        // both inputs equal a default-built value.
        QCOMPARE(decodeJson<SubscriptionStatusDto>("{}"), SubscriptionStatusDto{});
        QCOMPARE(decodeJson<SubscriptionStatusDto>(R"({"status":null})"), SubscriptionStatusDto{});
        const auto status = decodeFixture<SubscriptionStatusDto>("subscription_status");
        QVERIFY(status.status == SubscriptionStatus::active && status.nextTransactionDate && !status.lastTransactionDate);
    }

    // Removes the optional members the fixture carries and still expects success. The twelve keys
    // left are the whole output, which shows that absent members are not written as null.
    void userSubscriptionWithRequiredMembersOnly()
    {
        const auto user = decodeFixture<UserSubscriptionDto>(
            kUser, {"/subscriptionId", "/trialStartDate", "/trialEndDate", "/paymentLastStatus", "/paymentLastDate",
                    "/paymentProviderPurchaseInfoToken"});
        QCOMPARE(keysOf(encodeJson(user)),
                 (QStringList{"userId", "status", "subscriptionProvider", "price", "priceCurrency", "isAutoRenewEnabled",
                              "billingCycleStartDate", "billingCycleEndDate", "billingPeriod", "billingPeriodUnit",
                              "connectedDate", "paymentProvider"}));
    }

    void variants_data()
    {
        addVariantColumns();
        const QString ok = QStringLiteral("<decoded>");
        const auto row = &variantRow;
        // The renamed key is ignored and the description is optional, so this decodes with the
        // text lost and no error raised.
        row("description under member name", "subscription", "subscription",
            {"/description", R"(/descriptionText="x")"}, ok);
        row("without plans", "subscription", "subscription", {"/subscriptionPlans"}, "subscriptionPlans");
        row("null user subscription", "subscription", "subscription", {"/userSubscription=null"}, ok);
        // A plan spells its flag isAutorenewEnabled while the user's subscription spells it
        // isAutoRenewEnabled. Each is tested with the other's spelling, and both fail as missing;
        // unifying the two keys would break one of the answers.
        row("plan flag with capital R", "subscription", "subscription",
            {"/subscriptionPlans/0/isAutorenewEnabled", "/subscriptionPlans/0/isAutoRenewEnabled=true"},
            "subscriptionPlans[0].isAutorenewEnabled");
        row("plan without prices", "subscription", "subscription", {"/subscriptionPlans/0/prices=null"},
            "subscriptionPlans[0].prices");
        row("plan subscription id not a UUID", "subscription", "subscription",
            {R"(/subscriptionPlans/0/subscriptionId="premium")"}, "subscriptionPlans[0].subscriptionId");
        row("plan without trial", "subscription", "subscription",
            {"/subscriptionPlans/0/trialDuration", "/subscriptionPlans/0/trialDurationUnit"}, ok);
        // A trial may be left out, but a unit that is present has to be a listed one; it does not
        // fall back to empty.
        row("plan unknown trial unit", "subscription", "subscription",
            {R"(/subscriptionPlans/0/trialDurationUnit="fortnight")"}, "subscriptionPlans[0].trialDurationUnit");
        // The main price is a whole number, so 499.5 is refused rather than rounded. The trial
        // price does accept fractions, such as the 0.5 in the fixture.
        row("price fractional", "subscription", "subscription", {"/subscriptionPlans/0/prices/0/price=499.5"},
            "subscriptionPlans[0].prices[0].price");
        row("price any provider text", "subscription", "subscription",
            {R"(/subscriptionPlans/0/prices/0/subscriptionProvider="Somebody")"}, ok);
        // The price refers to its plan by UUID, although a plan's own id is free text such as
        // plan-month.
        row("price plan id not a UUID", "subscription", "subscription",
            {R"(/subscriptionPlans/0/prices/0/subscriptionPlanId="plan-month")"},
            "subscriptionPlans[0].prices[0].subscriptionPlanId");
        row("user without payment provider", "user", kUser, {"/paymentProvider"}, "paymentProvider");
        row("user numeric subscription id", "user", kUser, {"/subscriptionId=7"}, "subscriptionId");
        row("user flag with lower-case r", "user", kUser,
            {"/isAutoRenewEnabled", "/isAutorenewEnabled=true"}, "isAutoRenewEnabled");
        row("user null payment status", "user", kUser, {"/paymentLastStatus=null"}, ok);
        row("user payment status of other spelling", "user", kUser, {R"(/paymentLastStatus="canceled")"},
            "paymentLastStatus");
        // Enumeration texts are matched by exact case, so apple is refused here, just as Active is
        // refused for the status further down.
        row("user provider in lower case", "user", kUser, {R"(/subscriptionProvider="apple")"}, "subscriptionProvider");
        row("user status of other spelling", "user", kUser, {R"(/status="cancelled")"}, "status");
        // The user part is optional, but a broken one is not dropped: a null price in it fails the
        // whole list.
        row("list with broken user subscription", "subscriptions", "subscriptions", {"/0/userSubscription/price=null"},
            "[0].userSubscription.price");
        row("status unknown text", "status", "subscription_status", {R"(/status="Active")"}, "status");
        row("status only", "status", "subscription_status", {"/connectedDate", "/nextTransactionDate"}, ok);
    }
    void variants() { checkVariant(decoders()); }

    void encodingAndRoundTrips()
    {
        const auto plan = decodeFixture<SubscriptionPlanDto>(kPlan, {"/trialDuration", "/trialDurationUnit"});
        const QByteArray encoded = encodeJson(plan);
        // The name is also the beginning of trialDurationUnit, so this one search proves that both
        // trial keys are gone.
        QVERIFY(!encoded.contains("trialDuration"));
        // Pins the plan's spelling of the flag on output too, together with the key that follows
        // it.
        QVERIFY(encoded.contains(R"("isAutorenewEnabled":true,"autorenewMaxPeriods":12)"));
        QCOMPARE(encodeJson(decodeJson<SubscriptionStatusDto>(R"({"status":"active"})")), QByteArray(R"({"status":"active"})"));
        // The alternate prices missing from the fixture leave no keys behind; the US dollar one is
        // present and comes last.
        QCOMPARE(keysOf(encodeJson(decodeFixture<PriceDto>(kPrice))),
                 (QStringList{"id", "isEnabled", "subscriptionPlanId", "subscriptionProvider", "uri", "price",
                              "priceCurrency", "trialPrice", "priceAlternateUsd"}));
        // The list holds one subscription with plans and a user part and one without either, so
        // both shapes are taken through encoding and back.
        QVERIFY(roundTrips(decodeFixture<std::vector<SubscriptionDto>>("subscriptions")));
        QVERIFY(roundTrips(decodeFixture<SubscriptionStatusDto>("subscription_status")));
    }
};

QTEST_GUILESS_MAIN(TstSubscriptionDto)
#include "tst_subscriptiondto.moc"
