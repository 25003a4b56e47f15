#pragma once
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace quenvia {

// The shared date forms. Each renders the instant in GMT (offset 0) with the
// Gregorian calendar, and an invalid date as empty text; stateless, callable from any thread.
struct DateFormatter
{
    // yyyy-MM-ddTHH:mm:ss.SSS then "Z" (POSIX digits): the dates of the token calls.
    static QString fractionalIso(const QDateTime &date);
    // Reads that form: at least one fraction digit, "Z" or ±HH:mm; none for anything else.
    static std::optional<QDateTime> parseFractionalIso(QStringView text);
    // yyyy-MM-ddTHH:mm:ss+00:00.
    static QString isoWithOffset(const QDateTime &date);
    // dd.MM.yyyy with the device locale's digits (the promotional subscription's end).
    static QString shortDate(const QDateTime &date);
    // dd.MM.yyyy HH:mm:ss +0000 with the device locale's digits.
    static QString fullDateTime(const QDateTime &date);
    // ISO 8601 internet date-time with milliseconds, "Z".
    static QString internetDateTime(const QDateTime &date);
};

} // namespace quenvia
