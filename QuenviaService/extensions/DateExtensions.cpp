/*
 * Derives calendar differences, shifted dates and short texts from instants, using the device's
 * local time zone for calendar work and DateFormatter for the GMT forms. Year, month and day
 * differences share one path: both instants become local time, their calendar fields give a first
 * count, and wholeSteps corrects it. Hours, minutes and seconds divide elapsed milliseconds
 * instead, so no time zone enters. offset combines both groups into one text, and no state is kept
 * between calls.
 */
#include "extensions/DateExtensions.h"

#include "extensions/DateFormatter.h"

#include <array>

namespace quenvia::DateExtensions {

namespace {

bool bothValid(const QDateTime &a, const QDateTime &b)
{
    return a.isValid() && b.isValid();
}

// Moves a first guess of whole calendar steps back until stepping that far from
// `from` does not pass `date`.
template <class Step>
qint64 wholeSteps(const QDateTime &from, const QDateTime &date, qint64 guess, Step step)
{
    // The guess rests on calendar fields alone, so it can be one step too far. From 15 March 18:00
    // to 15 March 09:00 a year later the guess is 1, but one year on is 18:00, past the date, so
    // the result is 0.
    if (date >= from) {
        while (guess > 0 && step(from, guess) > date)
            --guess;
    } else {
        // For an earlier date the negative guess rises toward 0, so both directions truncate
        // alike.
        while (guess < 0 && step(from, guess) < date)
            ++guess;
    }
    return guess;
}

} // namespace

QDateTime reformatted(const QDateTime &date)
{
    if (!date.isValid())
        return date;
    // At -1 ms the remainder is -1, which becomes 999, and the result is -1000 ms.
    const qint64 fraction = date.toMSecsSinceEpoch() % 1000;
    // Before 1970 the remainder is negative: still drop toward the earlier second.
    return date.addMSecs(-(fraction < 0 ? fraction + 1000 : fraction));
}

QString timeString(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QTime time = date.toLocalTime().time();
    return QString::asprintf("%02d:%02d", time.hour(), time.minute());
}

QDateTime midday(const QDateTime &date)
{
    return QDateTime(date.toLocalTime().date(), QTime(12, 0), Qt::LocalTime);
}

qint64 years(const QDateTime &date, const QDateTime &from)
{
    if (!bothValid(date, from))
        return 0;
    const QDateTime a = from.toLocalTime();
    const QDateTime b = date.toLocalTime();
    return wholeSteps(a, b, b.date().year() - a.date().year(),
                      [](const QDateTime &d, qint64 n) { return d.addYears(int(n)); });
}

qint64 months(const QDateTime &date, const QDateTime &from)
{
    if (!bothValid(date, from))
        return 0;
    const QDateTime a = from.toLocalTime();
    const QDateTime b = date.toLocalTime();
    // November 2023 to February 2024 gives 1 * 12 + (2 - 11) = 3 before correction.
    const qint64 guess = qint64(b.date().year() - a.date().year()) * 12 + (b.date().month() - a.date().month());
    return wholeSteps(a, b, guess, [](const QDateTime &d, qint64 n) { return d.addMonths(int(n)); });
}

qint64 weeks(const QDateTime &date, const QDateTime &from)
{
    // 13 days make 1 week and -13 make -1; an invalid input arrives here as 0 days.
    return days(date, from) / 7;
}

qint64 days(const QDateTime &date, const QDateTime &from)
{
    if (!bothValid(date, from))
        return 0;
    const QDateTime a = from.toLocalTime();
    const QDateTime b = date.toLocalTime();
    // daysTo counts midnights crossed: Monday 23:00 to Tuesday 01:00 guesses 1, and wholeSteps
    // brings it back to 0.
    return wholeSteps(a, b, a.date().daysTo(b.date()), [](const QDateTime &d, qint64 n) { return d.addDays(n); });
}

qint64 hours(const QDateTime &date, const QDateTime &from)
{
    return bothValid(date, from) ? from.msecsTo(date) / 3'600'000 : 0;
}

qint64 minutes(const QDateTime &date, const QDateTime &from)
{
    return bothValid(date, from) ? from.msecsTo(date) / 60'000 : 0;
}

qint64 seconds(const QDateTime &date, const QDateTime &from)
{
    return bothValid(date, from) ? from.msecsTo(date) / 1000 : 0;
}

qint64 secondsTo(const QDateTime &date, const QDateTime &to)
{
    // The arguments swap places because seconds() counts from its second argument to its first.
    return seconds(to, date);
}

QString offset(const QDateTime &date, const QDateTime &from)
{
    // The order decides the result, as the loop takes the first count of at least 1: 10 days give
    // "1w", not "10d". Each count covers the whole difference, not what a larger unit leaves over.
    const std::array<std::pair<qint64, char>, 7> units{{
        {years(date, from), 'y'},
        {months(date, from), 'M'},
        {weeks(date, from), 'w'},
        {days(date, from), 'd'},
        {hours(date, from), 'h'},
        {minutes(date, from), 'm'},
        {seconds(date, from), 's'},
    }};
    for (const auto &[count, letter] : units) {
        if (count >= 1)
            return QString::number(count) + QLatin1Char(letter);
    }
    return {};
}

QDateTime addingHours(const QDateTime &date, qint64 hours)
{
    return date.addSecs(hours * 3600);
}

QDateTime adding(const QDateTime &date, CalendarUnit unit, int value)
{
    // Noon keeps the result clear of the hours near midnight that a daylight-saving change may
    // skip or repeat. The date's own time of day is lost.
    const QDateTime noon = midday(date);
    switch (unit) {
    case CalendarUnit::day:
        return noon.addDays(value);
    case CalendarUnit::weekOfYear:
        return noon.addDays(qint64(value) * 7);
    case CalendarUnit::month:
        // Qt limits the day to the target month: 31 January plus one month is the last day of
        // February.
        return noon.addMonths(value);
    case CalendarUnit::year:
        return noon.addYears(value);
    }
    return noon;
}

bool isSameDay(const QDateTime &date, const QDateTime &other)
{
    return bothValid(date, other) && date.toLocalTime().date() == other.toLocalTime().date();
}

float progress(const QDateTime &date, const QDateTime &until, const QDateTime &now)
{
    const qint64 span = date.msecsTo(until);
    if (span == 0 || !bothValid(date, until))
        return 0;
    // From 10:00 to 11:00 with now at 10:15 this gives 0.25. The share is not clamped, so such a
    // span gives a negative value before its start and more than 1 after its end.
    return float(double(date.msecsTo(reformatted(now))) / double(span));
}

QString hourString(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const int hour = date.toLocalTime().time().hour();
    return hour == 0 ? QStringLiteral("00") : QString::number(hour);
}

QString minuteString(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    return QString::asprintf("%02d", date.toLocalTime().time().minute());
}

QString weekdayShort(const QDateTime &date)
{
    // Monday is 1 and Sunday 7 here.
    static const std::array<QString, 7> names{
        QStringLiteral("Пн."), QStringLiteral("Вт."), QStringLiteral("Ср."), QStringLiteral("Чт."),
        QStringLiteral("Пт."), QStringLiteral("Сб."), QStringLiteral("Вс."),
    };
    // 0 marks an invalid date and fails the range check below, so the array is not indexed with
    // -1.
    const int day = date.isValid() ? date.toLocalTime().date().dayOfWeek() : 0;
    return day >= 1 && day <= 7 ? names[size_t(day - 1)] : QString();
}

QString shortDateString(const QDateTime &date)
{
    // The day is the GMT one: at UTC+3, 01:00 on 5 May gives 4 May, unlike the local-time helpers
    // above.
    return DateFormatter::shortDate(date);
}

QString isoString(const QDateTime &date)
{
    return DateFormatter::internetDateTime(date);
}

} // namespace quenvia::DateExtensions
