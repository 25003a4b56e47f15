#pragma once
#include <QDateTime>
#include <QString>

// Calendar helpers on instants. "Device calendar" means the Gregorian calendar in
// the device's time zone. Whole-unit differences count from `from` to `date`:
// positive when `date` is later, truncated toward zero, 0 when either is invalid.
// Years, months, weeks and days count calendar steps (a day is a wall-clock day
// across a daylight-saving change); hours, minutes and seconds count elapsed time.
namespace quenvia::DateExtensions {

// The same instant without its fraction of a second (0.999 s never rounds up).
QDateTime reformatted(const QDateTime &date);
// "HH:mm" in the device's time zone; empty for an invalid date.
QString timeString(const QDateTime &date);
// 12:00:00 of the date's day in the device's time zone.
QDateTime midday(const QDateTime &date);

qint64 years(const QDateTime &date, const QDateTime &from);
qint64 months(const QDateTime &date, const QDateTime &from);
qint64 weeks(const QDateTime &date, const QDateTime &from);
qint64 days(const QDateTime &date, const QDateTime &from);
qint64 hours(const QDateTime &date, const QDateTime &from);
qint64 minutes(const QDateTime &date, const QDateTime &from);
qint64 seconds(const QDateTime &date, const QDateTime &from);
// Whole seconds from the date to `to`.
qint64 secondsTo(const QDateTime &date, const QDateTime &to);

// The largest unit of at least 1 from `from` to the date, as "3d", "2h", "5M"
// (y, M, w, d, h, m, s); empty when none is (also when the date is earlier).
QString offset(const QDateTime &date, const QDateTime &from);
QDateTime addingHours(const QDateTime &date, qint64 hours);

enum class CalendarUnit { day, weekOfYear, month, year };
// midday() of the date plus `value` units of the device calendar.
QDateTime adding(const QDateTime &date, CalendarUnit unit, int value);
bool isSameDay(const QDateTime &date, const QDateTime &other);
// The share of the span from the date to `until` that has passed by `now`
// (for a programme: how much of it has been shown); 0 for an empty span.
float progress(const QDateTime &date, const QDateTime &until, const QDateTime &now = QDateTime::currentDateTime());

// The hour without a leading zero, except that midnight gives "00"; empty for an invalid date.
QString hourString(const QDateTime &date);
// The minute with two digits; empty for an invalid date.
QString minuteString(const QDateTime &date);
// The Russian weekday abbreviation ("Вс." for Sunday); empty for an invalid date.
QString weekdayShort(const QDateTime &date);
QString shortDateString(const QDateTime &date);
QString isoString(const QDateTime &date);

} // namespace quenvia::DateExtensions
