/*
 * Turns subscription offers into display rows and texts, without keeping state between calls.
 * buildModel() drives most of it: for each enabled plan it picks the web price, then has the
 * price, period and trial helpers word and date the row. The remaining functions serve the screen
 * separately, with alternate prices, uris to check, the sign-in link and the payer's name.
 * Language is passed in as a flag and the current time as an argument, so results depend on the
 * arguments alone.
 */
#include "viewmodels/subscriptions/SubscriptionOffers.h"

#include <QLocale>
#include <QUrlQuery>

#include <cmath>

namespace quenvia::SubscriptionOffers {

namespace {

struct Currency
{
    const char *code;
    const char *sign;
    // Whether English puts the sign before the amount.
    bool signFirstInEnglish;
};

constexpr Currency knownCurrencies[] = {
    {"RUB", "₽", true},
    {"USD", "$", true},
    {"EUR", "€", true},
};

const Currency *currencyOf(const QString &code)
{
    // Codes match in any case, so "rub" finds the rouble. The pointer leads into the static table
    // and needs no release.
    for (const Currency &currency : knownCurrencies)
        if (code.compare(QLatin1String(currency.code), Qt::CaseInsensitive) == 0)
            return &currency;
    return nullptr;
}

// Russian noun form for a count: one, few (2–4) or many.
const char *russianForm(qint64 count, const char *one, const char *few, const char *many)
{
    // The last two digits decide first, because 11 to 14 take the many form whatever their last
    // digit: 111 gives 11 and so many, while 21 goes on to its last digit 1 and gives one, 22
    // gives few, and 0 or 25 gives many.
    const qint64 n = std::llabs(count) % 100;
    if (n >= 11 && n <= 14)
        return many;
    switch (n % 10) {
    case 1:
        return one;
    case 2:
    case 3:
    case 4:
        return few;
    default:
        return many;
    }
}

QString russianUnit(qint64 count, BillingPeriodUnit unit)
{
    switch (unit) {
    case BillingPeriodUnit::hour:
        return QString::fromUtf8(russianForm(count, "час", "часа", "часов"));
    case BillingPeriodUnit::day:
        return QString::fromUtf8(russianForm(count, "день", "дня", "дней"));
    case BillingPeriodUnit::week:
        return QString::fromUtf8(russianForm(count, "неделя", "недели", "недель"));
    case BillingPeriodUnit::month:
        return QString::fromUtf8(russianForm(count, "месяц", "месяца", "месяцев"));
    case BillingPeriodUnit::year:
        // The many form of this noun is a different word, so it cannot be built from the stem: 1
        // год, 2 года, 5 лет.
        return QString::fromUtf8(russianForm(count, "год", "года", "лет"));
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new unit is added.
    return {};
}

QString englishUnit(qint64 count, BillingPeriodUnit unit)
{
    QString name;
    switch (unit) {
    case BillingPeriodUnit::hour:
        name = QStringLiteral("hour");
        break;
    case BillingPeriodUnit::day:
        name = QStringLiteral("day");
        break;
    case BillingPeriodUnit::week:
        name = QStringLiteral("week");
        break;
    case BillingPeriodUnit::month:
        name = QStringLiteral("month");
        break;
    case BillingPeriodUnit::year:
        name = QStringLiteral("year");
        break;
    }
    return count == 1 ? name : name + QLatin1Char('s');
}

bool isAppStoreProvider(const QString &provider)
{
    // Any other provider name, an empty one included, counts as a web seller in webPrice().
    return provider.compare(QLatin1String("Apple"), Qt::CaseInsensitive) == 0
        || provider.compare(QLatin1String("Google"), Qt::CaseInsensitive) == 0;
}

QString trialPriceText(double amount, const QString &currency, bool english)
{
    // Only an exact zero reads as free. buildModel() passes 0 for a trial that carries no price,
    // so such a trial reads as free too.
    if (amount == 0)
        return english ? QStringLiteral("free") : QStringLiteral("бесплатно");
    return formatPrice(amount, currency, english);
}

} // namespace

QString formatPrice(double amount, const QString &currency, bool english)
{
    if (!std::isfinite(amount))
        return {};
    const QLocale locale(english ? QLocale::English : QLocale::Russian, english ? QLocale::UnitedStates : QLocale::Russia);
    // The tolerance is half a hundredth, the point where two decimals would round to .00: 398.996
    // is shown as 399, while 4.34 is 0.34 away from a whole number and keeps its decimals.
    const bool whole = std::abs(amount - std::round(amount)) < 0.005;
    // Group separators are non-breaking, so a price never wraps inside.
    const QString number = whole ? locale.toString(static_cast<qlonglong>(std::llround(amount)))
                                 : locale.toString(amount, 'f', 2);
    const Currency *known = currencyOf(currency);
    // Without a known sign the code follows the number in both languages, in upper case and behind
    // a non-breaking space.
    if (!known)
        return number + QChar(0x00A0) + currency.toUpper();
    const QString sign = QString::fromUtf8(known->sign);
    if (english && known->signFirstInEnglish)
        return sign + number;
    return number + QChar(0x00A0) + sign;
}

QString billingPeriodText(qint64 count, BillingPeriodUnit unit, bool english)
{
    if (english)
        return count == 1 ? QStringLiteral("per ") + englishUnit(1, unit)
                          : QStringLiteral("per %1 %2").arg(count).arg(englishUnit(count, unit));
    // A single period is worded without its number, and with the noun in the case that "в"
    // requires ("в неделю", not "неделя"), so these phrases are written out instead of using
    // russianUnit().
    if (count == 1) {
        switch (unit) {
        case BillingPeriodUnit::hour:
            return QStringLiteral("в час");
        case BillingPeriodUnit::day:
            return QStringLiteral("в день");
        case BillingPeriodUnit::week:
            return QStringLiteral("в неделю");
        case BillingPeriodUnit::month:
            return QStringLiteral("в месяц");
        case BillingPeriodUnit::year:
            return QStringLiteral("в год");
        }
    }
    return QStringLiteral("за %1 %2").arg(count).arg(russianUnit(count, unit));
}

QString durationText(qint64 count, BillingPeriodUnit unit, bool english)
{
    return QStringLiteral("%1 %2").arg(count).arg(english ? englishUnit(count, unit) : russianUnit(count, unit));
}

std::optional<QDateTime> trialEnd(const QDateTime &start, qint64 count, BillingPeriodUnit unit)
{
    if (count <= 0 || !start.isValid())
        return std::nullopt;
    // Bounded so that a wild length cannot overflow the date arithmetic.
    const int n = static_cast<int>(std::min<qint64>(count, 100000));
    // Hours are added as elapsed seconds, the longer units by the calendar: one month from 31
    // January ends on the last day of February.
    switch (unit) {
    case BillingPeriodUnit::hour:
        return start.addSecs(qint64(n) * 3600);
    case BillingPeriodUnit::day:
        return start.addDays(n);
    case BillingPeriodUnit::week:
        return start.addDays(qint64(n) * 7);
    case BillingPeriodUnit::month:
        return start.addMonths(n);
    case BillingPeriodUnit::year:
        // n may still be 100000 here, so years get a tighter limit: a count of 5000 ends 1000
        // years after the start.
        return start.addYears(std::min(n, 1000));
    }
    return std::nullopt;
}

std::optional<PriceDto> webPrice(const SubscriptionPlanDto &plan)
{
    // The order of the prices decides when several qualify. The result is a copy, so it does not
    // depend on the plan staying alive.
    for (const PriceDto &price : plan.prices)
        if (price.isEnabled && !isAppStoreProvider(price.subscriptionProvider))
            return price;
    return std::nullopt;
}

QString alternatesText(const PriceDto &price, bool english)
{
    QStringList parts;
    // The order of this table is the order in the text. It points at the price's optionals, so it
    // must not outlive the price.
    const std::pair<const std::optional<double> *, const char *> alternates[] = {
        {&price.priceAlternateRub, "RUB"}, {&price.priceAlternateEur, "EUR"}, {&price.priceAlternateUsd, "USD"}};
    for (const auto &[amount, currency] : alternates) {
        // The price's own currency is already shown.
        if (!*amount || price.priceCurrency.compare(QLatin1String(currency), Qt::CaseInsensitive) == 0)
            continue;
        // The first star follows the pointer and the second reads the optional, which the check
        // above found set. A non-finite amount gives an empty text and is left out, so no
        // separator stands alone.
        const QString text = formatPrice(**amount, QLatin1String(currency), english);
        if (!text.isEmpty())
            parts << text;
    }
    return parts.isEmpty() ? QString() : QStringLiteral("≈ ") + parts.join(QStringLiteral(" · "));
}

SubscriptionModel buildModel(const std::vector<SubscriptionDto> &offers, const QDateTime &now, bool english)
{
    SubscriptionModel model;
    for (const SubscriptionDto &offer : offers) {
        // Looked at before the enabled check, so a subscription to an offer no longer sold still
        // counts. The first active one found names the payment provider; later ones do not replace
        // it.
        if (offer.userSubscription && offer.userSubscription->status == SubscriptionStatus::active
            && !model.hasActiveSubscription) {
            model.hasActiveSubscription = true;
            model.paymentProvider = offer.userSubscription->paymentProvider;
        }
        if (!offer.isEnabled)
            continue;
        for (const SubscriptionPlanDto &plan : offer.subscriptionPlans) {
            if (!plan.isEnabled)
                continue;
            // A plan sold only through app stores, or with its web prices disabled, gets no row.
            const std::optional<PriceDto> price = webPrice(plan);
            if (!price)
                continue;
            SubscriptionQuenviaModel row;
            const QUuid planId = QUuid::fromString(plan.id);
            // Text that is not a valid UUID parses to a null id; the plan id carried by the price
            // then takes its place.
            row.id = planId.isNull() ? price->subscriptionPlanId : planId;
            row.uri = plan.uri;
            row.title = plan.title;
            // A plan description that is present wins even when it is empty; the offer's is used
            // only when the plan has none.
            row.descriptionText = plan.description.value_or(offer.descriptionText.value_or(QString()));
            // For example, 399 RUB with a period of 1 month gives "399 ₽ в месяц" in Russian, and
            // with 3 months "399 ₽ за 3 месяца".
            row.price = formatPrice(double(price->price), price->priceCurrency, english) + QLatin1Char(' ')
                + billingPeriodText(plan.billingPeriod, plan.billingPeriodUnit, english);
            // A missing, zero or negative length means no trial, and the row's trial fields keep
            // their defaults.
            if (plan.trialDuration && *plan.trialDuration > 0) {
                // A trial without a unit of its own is counted in the plan's billing unit: a
                // length of 1 on a monthly plan ends one month after now.
                const BillingPeriodUnit unit = plan.trialDurationUnit.value_or(plan.billingPeriodUnit);
                row.trialDuration = plan.trialDuration;
                row.trialPrice = trialPriceText(price->trialPrice.value_or(0), price->priceCurrency, english);
                row.trialEndDate = trialEnd(now, *plan.trialDuration, unit);
            }
            model.quenviaSubscriptions.push_back(std::move(row));
        }
    }
    return model;
}

QStringList statusUris(const std::vector<SubscriptionDto> &offers)
{
    QStringList uris;
    // An offer without a uri cannot be asked about, and a uri shared by several offers is listed
    // once, at its first place.
    for (const SubscriptionDto &offer : offers)
        if (offer.isEnabled && !offer.uri.isEmpty() && !uris.contains(offer.uri))
            uris << offer.uri;
    return uris;
}

QString webLink(const QString &siteUrl, const std::optional<OnetimeTokenResponse> &token)
{
    // The link needs both values; with either one missing or empty the viewer gets the plain site
    // address and no half-filled query.
    if (!token || token->token.isEmpty() || token->userId.isEmpty())
        return siteUrl;
    // The token and the user id go through the query encoder, so no value can
    // add parameters of its own to the link.
    const auto encode = [](const QString &value) {
        // Percent encoding yields plain ASCII, so reading it as Latin-1 loses nothing; "a&b"
        // becomes "a%26b".
        return QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    // The path is appended as it stands, so siteUrl has to come without a trailing slash.
    return siteUrl + QStringLiteral("/login/onetime?t=") + encode(token->token) + QStringLiteral("&uid=")
        + encode(token->userId) + QStringLiteral("&go=/subscription/");
}

QString providerText(PaymentProviders provider)
{
    switch (provider) {
    case PaymentProviders::apple:
        return QStringLiteral("Оплачена через Apple");
    case PaymentProviders::google:
        return QStringLiteral("Оплачена через Google");
    case PaymentProviders::bePaid:
    case PaymentProviders::cloudPayments:
        return QStringLiteral("Оплачена на сайте");
    case PaymentProviders::none:
        // No known payer is not an error: the text below then says only that the subscription is
        // connected.
        break;
    }
    return QStringLiteral("Подключена");
}

} // namespace quenvia::SubscriptionOffers
