/*
 * Answers questions about an account's profiles and subscriptions, and turns accounts, devices and
 * the demo's one offer into JSON. accountDto sits at the top: it calls subscriptionDto, which
 * nests planDto and priceDto for what is on sale and userSubscriptionDto for what the account
 * holds. The offer is a single constant from demoOffer, so the plan ids and prices in a user's
 * subscription agree with those on sale.
 */
#include "demo/Accounts.h"

#include <algorithm>
#include <cmath>

namespace devserver {

// Only the argument is lower-cased, so stored profile ids must already be lower case to be found.
// The pointer leads into the profiles vector and dangles once that vector grows or is replaced;
// null means no such profile.
Profile *Account::profile(const std::string &id)
{
    const std::string wanted = lowerCase(id);
    for (auto &p : profiles)
        if (p.id == wanted)
            return &p;
    return nullptr;
}

// Status alone decides: a canceled subscription does not count even if its cycle has not ended,
// and no date is compared here.
bool Account::subscribed(const std::string &uri) const
{
    return std::any_of(subscriptions.begin(), subscriptions.end(), [&](const UserSubscription &s) {
        return s.subscriptionUri == uri && s.status == "active";
    });
}

std::string Account::subscriptionClaim() const
{
    std::string claim;
    // The comma goes before every uri but the first, so there is none at the end. With nothing
    // active the claim is an empty string.
    for (const auto &s : subscriptions)
        if (s.status == "active")
            claim += (claim.empty() ? "" : ",") + s.subscriptionUri;
    return claim;
}

const Offer &demoOffer()
{
    // Built on the first call and kept until the program ends, so references to the offer and its
    // plans stay valid.
    static const Offer offer = [] {
        Offer o;
        o.id = uuidFromKey("subscription/plus");
        o.uri = "plus";
        o.title = "Quenvia Плюс";
        o.description = "Все фильмы, сериалы и телеканалы без ограничений";
        o.appleId = "quenvia.plus";
        o.googleId = "quenvia_plus";
        // Plans are filled by position in the order of Plan's fields. The neighbouring strings
        // would still compile if swapped. The monthly plan has to stay first, because
        // userSubscriptionDto takes the front one.
        o.plans = {
            {uuidFromKey("plan/plus-month"), "plus-month", "Месяц", "Оплата раз в месяц, первые 7 дней бесплатно",
             "month", "ru.quenvia.plus.monthly", "plus-monthly", 1, 399, 7},
            {uuidFromKey("plan/plus-year"), "plus-year", "Год", "Оплата раз в год со скидкой", "year",
             "ru.quenvia.plus.yearly", "plus-yearly", 1, 3990, 0},
        };
        return o;
    }();
    return offer;
}

// Empty optional members are left out, so a client sees a missing key instead of an empty string.
Json profileDto(const Profile &p)
{
    Json j;
    j["id"] = p.id;
    j["name"] = p.name;
    if (!p.iconAvatar.empty())
        j["iconAvatar"] = p.iconAvatar;
    j["isChild"] = p.isChild;
    if (!p.parentLockMpaaRating.empty())
        j["parentLockMpaaRating"] = p.parentLockMpaaRating;
    if (!p.pinCode.empty())
        j["pinCode"] = p.pinCode;
    return j;
}

Json deviceDto(const Device &d)
{
    Json j;
    j["id"] = d.id;
    j["createdDate"] = isoDate(d.createdDate);
    j["lastActivityDate"] = isoDate(d.lastActivityDate);
    j["uniqueId"] = d.uniqueId;
    j["deviceType"] = d.deviceType;
    // Pairs of pointers let one loop test and write six optional strings without copying them. The
    // first element spells out the pair type because the braced ones after it have none of their
    // own.
    for (const auto &[key, value] : {std::pair<const char *, const std::string *>{"name", &d.name},
                                     {"model", &d.model},
                                     {"manufacturer", &d.manufacturer},
                                     {"osName", &d.osName},
                                     {"osVersion", &d.osVersion},
                                     {"appVersion", &d.appVersion}})
        if (!value->empty())
            j[key] = *value;
    return j;
}

namespace {

Json priceDto(const Plan &plan, const std::string &provider)
{
    Json j;
    // Plan uri and provider make the price id, as in "plus-month-apple". userSubscriptionDto
    // builds the same string for subscriptionPlanPriceId, so both must change together.
    j["id"] = plan.uri + "-" + lowerCase(provider);
    j["isEnabled"] = true;
    j["subscriptionPlanId"] = plan.id;
    j["subscriptionProvider"] = provider;
    j["uri"] = plan.uri + "-" + lowerCase(provider);
    j["price"] = plan.priceRub;
    j["priceCurrency"] = "RUB";
    // The monthly plan's 7 trial days give it a trial price of zero; the yearly plan, with 0 days,
    // gets no such key.
    if (plan.trialDays > 0)
        j["trialPrice"] = 0.0;
    j["priceAlternateEur"] = std::round(plan.priceRub / 100.0 * 100) / 100 ;
    // Multiplying by 100 before rounding keeps two decimals: 399 / 92 is 4.3369..., which becomes
    // 434 and then 4.34.
    j["priceAlternateUsd"] = std::round(plan.priceRub / 92.0 * 100) / 100;
    j["priceAlternateRub"] = static_cast<double>(plan.priceRub);
    return j;
}

Json planDto(const Offer &offer, const Plan &plan)
{
    Json j;
    j["id"] = plan.id;
    j["subscriptionId"] = offer.id;
    j["isEnabled"] = true;
    j["uri"] = plan.uri;
    j["billingPeriod"] = plan.period;
    j["billingPeriodUnit"] = plan.unit;
    j["isAutorenewEnabled"] = true;
    j["title"] = plan.title;
    j["description"] = plan.description;
    j["googleSubscriptionPlanId"] = plan.googleId;
    j["appleSubscriptionPlanId"] = plan.appleId;
    if (plan.trialDays > 0) {
        j["trialDuration"] = plan.trialDays;
        j["trialDurationUnit"] = "day";
    }
    // The key is present for both plans, as an empty array when the unit is not "year".
    j["tags"] = plan.unit == "year" ? Json::array({"выгодно"}) : Json::array();
    Json prices = Json::array();
    for (const char *provider : {"Apple", "Google", "CloudPayments"})
        prices.push_back(priceDto(plan, provider));
    j["prices"] = prices;
    return j;
}

} // namespace

Json userSubscriptionDto(const UserSubscription &s, const Account &account)
{
    const Offer &offer = demoOffer();
    // UserSubscription does not record a plan, so the first one supplies the plan id, price and
    // billing period.
    const Plan &plan = offer.plans.front();
    Json j;
    j["userId"] = account.id;
    j["subscriptionId"] = offer.id;
    j["subscriptionPlanId"] = plan.id;
    j["subscriptionPlanPriceId"] = plan.uri + "-" + lowerCase(s.provider);
    j["status"] = s.status;
    j["subscriptionProvider"] = s.provider;
    j["price"] = plan.priceRub;
    j["priceCurrency"] = "RUB";
    j["isAutoRenewEnabled"] = s.status == "active";
    j["autoRenewPeriodsUsed"] = 0;
    j["billingCycleStartDate"] = isoDate(s.cycleStart);
    j["billingCycleEndDate"] = isoDate(s.cycleEnd);
    j["billingPeriod"] = plan.period;
    j["billingPeriodUnit"] = plan.unit;
    j["connectedDate"] = isoDate(s.connectedDate);
    if (s.status == "canceled")
        j["cancelDate"] = isoDate(s.cycleStart);
    j["paymentLastStatus"] = "success";
    j["paymentLastDate"] = isoDate(s.cycleStart);
    j["paymentProvider"] = s.provider;
    return j;
}

// A null account gives the bare offer: isPromo is false and there is no userSubscription.
Json subscriptionDto(const Offer &offer, const Account *account)
{
    Json j;
    j["id"] = offer.id;
    j["isEnabled"] = true;
    j["uri"] = offer.uri;
    j["title"] = offer.title;
    bool promo = false;
    if (account)
        for (const auto &s : account->subscriptions)
            promo = promo || (s.subscriptionUri == offer.uri && s.promo);
    j["isPromo"] = promo;
    j["description"] = offer.description;
    j["googleSubscriptionId"] = offer.googleId;
    j["appleSubscriptionId"] = offer.appleId;
    Json plans = Json::array();
    for (const auto &plan : offer.plans)
        plans.push_back(planDto(offer, plan));
    j["subscriptionPlans"] = plans;
    // Each matching record writes the same key, so with several the last one in the vector is
    // shown, while isPromo is true if any of them was a promotion.
    if (account)
        for (const auto &s : account->subscriptions)
            if (s.subscriptionUri == offer.uri)
                j["userSubscription"] = userSubscriptionDto(s, *account);
    return j;
}

Json accountDto(const Account &a)
{
    Json j;
    j["id"] = a.id;
    // The confirmed flag is sent only together with the address it describes; the phone below
    // follows the same rule.
    if (!a.email.empty()) {
        j["email"] = a.email;
        j["emailConfirmed"] = a.emailConfirmed;
    }
    if (!a.username.empty())
        j["username"] = a.username;
    if (!a.phone.empty()) {
        j["phone"] = a.phone;
        j["phoneConfirmed"] = a.phoneConfirmed;
    }
    j["createdDate"] = isoDate(a.createdDate);
    Json subscriptions = Json::array();
    // At most one entry, however many records the account has, because subscriptionDto folds them
    // into the one offer.
    if (!a.subscriptions.empty())
        subscriptions.push_back(subscriptionDto(demoOffer(), &a));
    j["subscriptions"] = subscriptions;
    Json devices = Json::array();
    for (const auto &d : a.devices)
        devices.push_back(deviceDto(d));
    j["devices"] = devices;
    j["roles"] = Json::array({"user"});
    Json logins = Json::array();
    for (const auto &l : a.externalLogins)
        logins.push_back({{"provider", l.provider}, {"providerKey", l.providerKey}, {"providerEmail", l.providerEmail}});
    j["externalLogins"] = logins;
    return j;
}

std::string deviceTypeFor(const std::string &deviceInfoType)
{
    static const std::vector<std::string> types = {"browser", "androidPhone", "androidTablet", "androidTV",
                                                   "iPhone",  "iPad",         "appleTV"};
    // Case is ignored in the comparison but the listed spelling is returned, so "ipad" becomes
    // "iPad". Unknown or empty input becomes "browser".
    for (const auto &t : types)
        if (lowerCase(t) == lowerCase(deviceInfoType))
            return t;
    return "browser";
}

} // namespace devserver
