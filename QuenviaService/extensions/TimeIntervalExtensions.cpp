/*
 * Splits a duration in seconds into clock fields and prints them, with one shared check deciding
 * when the text is "unknown".
 */
#include "extensions/TimeIntervalExtensions.h"

#include <cmath>
#include <optional>

namespace quenvia::TimeIntervalExtensions {

namespace {

struct Clock
{
    long long hours;
    long long minutes;
    long long seconds;
};

// The fraction is cut first: 3725.9 becomes 3725, giving 1 hour, 62 - 60 = 2 minutes and 5
// seconds. NaN fails the first test, and the upper bound keeps the cast defined.
std::optional<Clock> clock(double value)
{
    // 2^63: the first value whole seconds cannot hold.
    if (!(value > 0) || !std::isfinite(value) || value >= 9223372036854775808.0)
        return std::nullopt;
    const auto n = static_cast<long long>(value);
    const long long hours = n / 3600;
    return Clock{hours, n / 60 - hours * 60, n % 60};
}

} // namespace

QString hoursMinutesSeconds(double seconds)
{
    const auto c = clock(seconds);
    return c ? QString::asprintf("%02lld:%02lld:%02lld", c->hours, c->minutes, c->seconds)
             : QStringLiteral("unknown");
}

QString hoursMinutes(double seconds)
{
    const auto c = clock(seconds);
    return c ? QString::asprintf("%02lld:%02lld", c->hours, c->minutes) : QStringLiteral("unknown");
}

} // namespace quenvia::TimeIntervalExtensions
