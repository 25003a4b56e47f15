#pragma once
#include <QString>

// Clock texts of a duration in seconds, as the players show them.
namespace quenvia::TimeIntervalExtensions {

// "HH:mm:ss" with at least two digits each (100 hours give "100:00:00"); "unknown"
// unless the value is greater than 0, finite and below 2^63 seconds.
QString hoursMinutesSeconds(double seconds);
// "HH:mm"; "unknown" under the same condition.
QString hoursMinutes(double seconds);

} // namespace quenvia::TimeIntervalExtensions
