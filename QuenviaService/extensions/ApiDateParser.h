#pragma once
#include <QDateTime>
#include <QStringView>

#include <optional>

namespace quenvia::ApiDateParser {

// Exact readers of the API's date forms. Each accepts its own form and
// nothing else, so the order in which they are tried decides the result.

// yyyy-MM-ddTHH:mm:ss.f…(Z|±HH:mm): at least one fraction digit; the zone decides the instant.
std::optional<QDateTime> internetDateTimeWithFraction(QStringView text);
// yyyy-MM-ddTHH:mm:ss(Z|±HH:mm): no fraction.
std::optional<QDateTime> internetDateTime(QStringView text);
// yyyy-MM-dd: the start of that day in the device's time zone.
std::optional<QDateTime> calendarDate(QStringView text);
// yyyy-MM-ddTHH:mm:ss.SSS(Z|±HH:mm): exactly three fraction digits; the token calls' form.
std::optional<QDateTime> tokenDateTime(QStringView text);

} // namespace quenvia::ApiDateParser
