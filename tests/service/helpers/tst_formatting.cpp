/*
 * Checks the helpers that turn durations, numbers, counts and dates into text, and those that do
 * calendar arithmetic. Inputs are built by local() and utc(), and the expected values depend on
 * the zone and default locale that main sets before it runs the tests. Two families of date
 * helpers are kept apart: clock parts, midday and calendar steps follow the device's zone, while
 * the shared date forms are written in GMT. The calendar cases are placed around leap days and the
 * spring clock change, where calendar days and elapsed hours disagree.
 */
#include <QTest>

#include "constants/AssetCollectionConst.h"
#include "extensions/DateExtensions.h"
#include "extensions/DateFormatter.h"
#include "extensions/DoubleExtensions.h"
#include "extensions/TimeIntervalExtensions.h"
#include "helpers/StringHelper.h"

#include <cmath>
#include <ctime>
#include <limits>

using namespace quenvia;
using namespace quenvia::DateExtensions;

namespace {

// Europe/Berlin: UTC+1 in winter, UTC+2 from 2024-03-31 02:00 (a 23-hour day).
QDateTime local(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
    // Qt::LocalTime is resolved through the process's zone, so the same arguments would name
    // another instant if main had not pinned it.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}

// Names an instant that does not depend on the pinned zone, which lets a test show that a helper
// converts: 08:05 here in March has to read 09:05 locally.
QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

} // namespace

// The class has no members and no init slot. Each slot builds its own inputs, so slots can run
// alone or in another order; what they share is the process's zone and locale.
class TstFormatting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void clockTexts_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("hms");
        QTest::addColumn<QString>("hm");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // Zero, negative and non-finite durations have no clock text and give the word instead.
        QTest::newRow("zero") << 0.0 << "unknown" << "unknown";
        QTest::newRow("negative") << -5.0 << "unknown" << "unknown";
        QTest::newRow("nan") << nan << "unknown" << "unknown";
        QTest::newRow("infinity") << inf << "unknown" << "unknown";
        QTest::newRow("minus infinity") << -inf << "unknown" << "unknown";
        // 1e19 is above 2^63, about 9.22e18, so it does not fit a signed 64-bit integer, and
        // converting it would be undefined behaviour.
        QTest::newRow("beyond 2^63") << 1e19 << "unknown" << "unknown";
        // The check for zero looks at the duration before the fraction is cut: 0.5 is positive, so
        // it gets a clock text although its digits are all zero.
        QTest::newRow("under a second") << 0.5 << "00:00:00" << "00:00";
        // Fractions are cut, not rounded: 59.9 stays at 59 seconds and does not become a minute.
        QTest::newRow("59.9") << 59.9 << "00:00:59" << "00:00";
        QTest::newRow("an hour") << 3600.0 << "01:00:00" << "01:00";
        // 3909 = 1 * 3600 + 5 * 60 + 9; the short form simply drops the 9 seconds.
        QTest::newRow("3909") << 3909.0 << "01:05:09" << "01:05";
        // Hours are not wrapped into days, so the first field grows past two digits.
        QTest::newRow("100 hours") << 360000.0 << "100:00:00" << "100:00";
    }
    void clockTexts()
    {
        QFETCH(double, seconds);
        QFETCH(QString, hms);
        QFETCH(QString, hm);
        QCOMPARE(TimeIntervalExtensions::hoursMinutesSeconds(seconds), hms);
        QCOMPARE(TimeIntervalExtensions::hoursMinutes(seconds), hm);
    }

    void cleanStrings_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << "3";
        QTest::newRow("half") << 2.5 << "2.5";
        QTest::newRow("negative fraction") << -0.5 << "-0.5";
        QTest::newRow("tenth") << 0.1 << "0.1";
        QTest::newRow("rating") << 7.25 << "7.25";
        // A whole number too large for a 64-bit integer is still written out in full, without an
        // exponent.
        QTest::newRow("large whole") << 1e21 << "1000000000000000000000";
        // Very small fractions do fall into exponent form, with at least two exponent digits.
        QTest::newRow("tiny") << 1e-7 << "1e-07";
    }
    void cleanStrings()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(DoubleExtensions::cleanString(value), text);
    }

    void pluralForms_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        // Russian plural rule, first form: the count ends in 1 but not in 11.
        for (qint64 n : {1, 21, 101})
            QTest::addRow("%lld", n) << n << QString::number(n) + QStringLiteral(" Сезон");
        // Second form: the count ends in 2, 3 or 4 but not in 12, 13 or 14.
        for (qint64 n : {2, 4, 22, 104})
            QTest::addRow("%lld", n) << n << QString::number(n) + QStringLiteral(" Сезона");
        // The rest takes the third form. 111 and 112 show that the last two digits decide before
        // the last one does, and negative counts land here too, even -1 and -21.
        for (qint64 n : {0, 5, 11, 12, 14, 19, 111, 112, -1, -2, -21})
            QTest::addRow("%lld", n) << n << QString::number(n) + QStringLiteral(" Сезонов");
    }
    void pluralForms()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        // The result carries the count itself, followed by a space and the chosen form.
        QCOMPARE(StringHelper::pluralize(count, QStringLiteral("Сезон"), QStringLiteral("Сезона"),
                                         QStringLiteral("Сезонов")),
                 text);
    }

    void timeStringIsInTheDeviceZone()
    {
        QCOMPARE(timeString(local(2024, 3, 5, 9, 5)), QStringLiteral("09:05"));
        // The same UTC clock time reads one hour later in March and two hours later in July,
        // because the offset is taken for the date itself and not for today.
        QCOMPARE(timeString(utc(2024, 3, 5, 8, 5)), QStringLiteral("09:05"));
        QCOMPARE(timeString(utc(2024, 7, 5, 8, 5)), QStringLiteral("10:05"));
        // An invalid date gives an empty string.
        QCOMPARE(timeString(QDateTime()), QString());
    }

    void wholeUnitDifferences_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("date");
        // The values in the rows carry LL because Qt Test insists that each value has exactly its
        // column's type, here qint64.
        QTest::addColumn<qint64>("years");
        QTest::addColumn<qint64>("months");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<qint64>("seconds");
        const QDateTime start = local(2024, 1, 10, 12, 0);
        // 72 h 59 min gives 3 days, 72 hours and 72 * 60 + 59 = 4379 minutes: each column is the
        // whole difference in that unit, not what is left over from the larger ones.
        QTest::newRow("72h59m") << start << start.addSecs(72 * 3600 + 59 * 60) << 0LL << 0LL << 3LL << 72LL
                                << 72LL * 60 + 59 << (72LL * 60 + 59) * 60;
        QTest::newRow("90 s") << start << start.addSecs(90) << 0LL << 0LL << 0LL << 0LL << 1LL << 90LL;
        // Differences are cut toward zero in both directions: -90 s is -1 minute, not -2, and -30
        // s in the next row is 0 minutes.
        QTest::newRow("90 s ago") << start << start.addSecs(-90) << 0LL << 0LL << 0LL << 0LL << -1LL << -90LL;
        QTest::newRow("30 s ago") << start << start.addSecs(-30) << 0LL << 0LL << 0LL << 0LL << 0LL << -30LL;
        QTest::newRow("1.9 s") << start << start.addMSecs(1900) << 0LL << 0LL << 0LL << 0LL << 0LL << 1LL;
        // The spring-forward day: one calendar day, 23 elapsed hours.
        QTest::newRow("short day") << local(2024, 3, 30, 12, 0) << local(2024, 3, 31, 12, 0) << 0LL << 0LL << 1LL
                                   << 23LL << 23LL * 60 << 23LL * 3600;
        // The date has changed, but the time of day has not been reached again, so no day is
        // counted yet.
        QTest::newRow("a day less a minute") << local(2024, 1, 10, 12, 0) << local(2024, 1, 11, 11, 59) << 0LL
                                             << 0LL << 0LL << 23LL << 23LL * 60 + 59 << (23LL * 60 + 59) * 60;
        // The span contains 29 February 2024, so it is 365 days long and still one day short of a
        // year: 0 years and 11 months.
        QTest::newRow("a year less a day") << local(2023, 5, 15, 8, 0) << local(2024, 5, 14, 8, 0) << 0LL << 11LL
                                           << 365LL << 365LL * 24 << 365LL * 24 * 60 << 365LL * 24 * 3600;
        // The same leap day makes the full year back 366 days. Both ends lie in summer time, so
        // the hours are an exact multiple of 24.
        QTest::newRow("a year back") << local(2024, 5, 15, 8, 0) << local(2023, 5, 15, 8, 0) << -1LL << -12LL
                                     << -366LL << -366LL * 24 << -366LL * 24 * 60 << -366LL * 24 * 3600;
    }
    void wholeUnitDifferences()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, date);
        QFETCH(qint64, years);
        QFETCH(qint64, months);
        QFETCH(qint64, days);
        QFETCH(qint64, hours);
        QFETCH(qint64, minutes);
        QFETCH(qint64, seconds);
        QCOMPARE(DateExtensions::years(date, from), years);
        QCOMPARE(DateExtensions::months(date, from), months);
        QCOMPARE(DateExtensions::days(date, from), days);
        // Weeks have no column of their own; integer division cuts toward zero as well, so -366
        // days is -52 weeks.
        QCOMPARE(DateExtensions::weeks(date, from), days / 7);
        QCOMPARE(DateExtensions::hours(date, from), hours);
        QCOMPARE(DateExtensions::minutes(date, from), minutes);
        QCOMPARE(DateExtensions::seconds(date, from), seconds);
        // secondsTo takes the start first, the reverse of the calls above.
        QCOMPARE(DateExtensions::secondsTo(from, date), seconds);
        // An invalid start counts as no difference.
        QCOMPARE(DateExtensions::hours(date, QDateTime()), 0LL);
    }

    void offsets_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // No difference, or a date before the start, gives an empty text.
        QTest::newRow("same") << 0LL << "";
        QTest::newRow("earlier") << -3600LL << "";
        QTest::newRow("seconds") << 45LL << "45s";
        // Only the largest unit that is at least 1 is shown: 125 s is 2 minutes, and the remaining
        // 5 s are dropped.
        QTest::newRow("minutes") << 125LL << "2m";
        QTest::newRow("hours") << 7200LL << "2h";
        QTest::newRow("days") << 3LL * 86400 << "3d";
        QTest::newRow("weeks") << 15LL * 86400 << "2w";
        // From 10 January 2023, 70 days reach 21 March, two whole months. The capital M keeps
        // months apart from minutes.
        QTest::newRow("months") << 70LL * 86400 << "2M";
        QTest::newRow("years") << 800LL * 86400 << "2y";
    }
    void offsets()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        // The start is fixed because months and years are counted on the calendar; from another
        // date 70 days could give a different count.
        const QDateTime from = local(2023, 1, 10, 12, 0);
        QCOMPARE(offset(from.addSecs(seconds), from), text);
    }

    void reformattedDropsTheFraction()
    {
        QCOMPARE(reformatted(utc(2024, 3, 5, 12, 0, 0, 999)), utc(2024, 3, 5, 12, 0, 0));
        QCOMPARE(reformatted(utc(2024, 3, 5, 12, 0, 0, 999)).time().msec(), 0);
        QCOMPARE(reformatted(utc(2024, 3, 5, 12, 0, 7)), utc(2024, 3, 5, 12, 0, 7));
        // Before 1970 the fraction is still dropped toward the earlier second: -500 ms is
        // 23:59:59.500, which becomes 23:59:59, or -1000 ms, and not 0.
        QCOMPARE(reformatted(QDateTime::fromMSecsSinceEpoch(-500, Qt::UTC)), QDateTime::fromMSecsSinceEpoch(-1000, Qt::UTC));
    }

    void middayAndCalendarSteps()
    {
        QCOMPARE(midday(local(2024, 3, 31, 23, 30)), local(2024, 3, 31, 12, 0));
        // 23:30 UTC is already the next day here.
        QCOMPARE(midday(utc(2024, 3, 30, 23, 30)), local(2024, 3, 31, 12, 0));
        // Calendar steps discard the time of day and land on local midday, so 08:00 plus a day
        // gives 12:00 even across the clock change.
        QCOMPARE(adding(local(2024, 3, 30, 8, 0), CalendarUnit::day, 1), local(2024, 3, 31, 12, 0));
        QCOMPARE(adding(local(2024, 3, 30, 8, 0), CalendarUnit::weekOfYear, 2), local(2024, 4, 13, 12, 0));
        // A day the target month lacks is pulled back to its last day: 31 January becomes 29
        // February, and below, 29 February becomes 28 February in a common year.
        QCOMPARE(adding(local(2024, 1, 31, 8, 0), CalendarUnit::month, 1), local(2024, 2, 29, 12, 0));
        QCOMPARE(adding(local(2024, 2, 29, 8, 0), CalendarUnit::year, -1), local(2023, 2, 28, 12, 0));
        // Hours are added as elapsed time, unlike the calendar steps above. The clock jumps from
        // 02:00 to 03:00, so two hours after 01:00 it shows 04:00.
        QCOMPARE(addingHours(local(2024, 3, 31, 1, 0), 2), local(2024, 3, 31, 4, 0));
        QVERIFY(isSameDay(local(2024, 3, 5, 0, 1), local(2024, 3, 5, 23, 59)));
        // The calendar date decides, not the distance: these are two minutes apart and still
        // different days.
        QVERIFY(!isSameDay(local(2024, 3, 5, 23, 59), local(2024, 3, 6, 0, 1)));
    }

    void programmeProgress()
    {
        const QDateTime start = utc(2024, 3, 5, 12, 0);
        // Elapsed time is cut to whole seconds first: 25.9 s of 100 s gives 0.25, not 0.259.
        QCOMPARE(progress(start, start.addSecs(100), start.addMSecs(25'900)), 0.25f);
        // Progress is not clamped, so a time past the end gives more than 1.
        QCOMPARE(progress(start, start.addSecs(100), start.addSecs(150)), 1.5f);
        // A programme of no length gives 0 instead of a division by zero.
        QCOMPARE(progress(start, start, start.addSecs(10)), 0.0f);
    }

    void clockParts_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<QString>("weekday");
        QTest::newRow("sunday midnight") << local(2024, 3, 3, 0, 5) << "00" << "05" << "Вс.";
        // Hours are written without a leading zero, except midnight, which is "00"; minutes always
        // have two digits. The weekday names stay Russian although main sets the C locale as the
        // default.
        QTest::newRow("monday") << local(2024, 3, 4, 9, 30) << "9" << "30" << "Пн.";
        QTest::newRow("tuesday") << local(2024, 3, 5, 10, 0) << "10" << "00" << "Вт.";
        QTest::newRow("wednesday") << local(2024, 3, 6, 13, 59) << "13" << "59" << "Ср.";
        QTest::newRow("thursday") << local(2024, 3, 7, 23, 1) << "23" << "01" << "Чт.";
        QTest::newRow("friday") << local(2024, 3, 8, 1, 0) << "1" << "00" << "Пт.";
        QTest::newRow("saturday") << local(2024, 3, 9, 12, 0) << "12" << "00" << "Сб.";
        // Saturday 23:30 UTC is Sunday here.
        QTest::newRow("utc saturday night") << utc(2024, 3, 9, 23, 30) << "00" << "30" << "Вс.";
        QTest::newRow("invalid date") << QDateTime() << "" << "" << "";
    }
    void clockParts()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        QFETCH(QString, weekday);
        QCOMPARE(hourString(date), hour);
        QCOMPARE(minuteString(date), minute);
        QCOMPARE(weekdayShort(date), weekday);
    }

    void sharedFormsAreInGmt()
    {
        // 00:30 on the 6th here is still the 5th in GMT.
        const QDateTime lateEvening = local(2024, 3, 6, 0, 30, 15, 123);
        // Unlike the clock parts, these forms ignore the device's zone, so the day can differ from
        // the one shown on the local clock.
        QCOMPARE(DateFormatter::shortDate(lateEvening), QStringLiteral("05.03.2024"));
        QCOMPARE(shortDateString(lateEvening), QStringLiteral("05.03.2024"));
        QCOMPARE(DateFormatter::fullDateTime(lateEvening), QStringLiteral("05.03.2024 23:30:15 +0000"));
        // This form writes whole seconds and the offset with a colon; the fractional form below
        // keeps three digits and ends in Z.
        QCOMPARE(DateFormatter::isoWithOffset(lateEvening), QStringLiteral("2024-03-05T23:30:15+00:00"));
        QCOMPARE(isoString(lateEvening), QStringLiteral("2024-03-05T23:30:15.123Z"));
        QCOMPARE(DateFormatter::fractionalIso(lateEvening), QStringLiteral("2024-03-05T23:30:15.123Z"));
        // A date that is not one gives no text, never a bare zone designator.
        for (const QString &text : {DateFormatter::shortDate(QDateTime()), DateFormatter::fullDateTime(QDateTime()),
                                    DateFormatter::isoWithOffset(QDateTime()), DateFormatter::fractionalIso(QDateTime()),
                                    isoString(QDateTime())})
            QCOMPARE(text, QString());
    }

    void fractionalIsoReads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("instant");
        QTest::newRow("utc") << "2024-03-05T23:30:15.123Z" << utc(2024, 3, 5, 23, 30, 15, 123);
        // The offset is applied: 23:30 at +03:00 is 20:30 UTC.
        QTest::newRow("offset") << "2024-03-05T23:30:15.123+03:00" << utc(2024, 3, 5, 20, 30, 15, 123);
        // Both the fraction and the zone are required, so a text lacking either is refused rather
        // than completed with a default. The invalid date in the column means that nothing may be
        // read.
        QTest::newRow("no fraction") << "2024-03-05T23:30:15Z" << QDateTime();
        QTest::newRow("no zone") << "2024-03-05T23:30:15.123" << QDateTime();
        QTest::newRow("garbage") << "yesterday" << QDateTime();
    }
    void fractionalIsoReads()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, instant);
        const auto read = DateFormatter::parseFractionalIso(text);
        QCOMPARE(read.has_value(), instant.isValid());
        if (read) {
            QCOMPARE(*read, instant);
            // Writing the value and reading it back must give the same instant, so the two
            // directions cannot drift apart unnoticed.
            QCOMPARE(DateFormatter::parseFractionalIso(DateFormatter::fractionalIso(*read)), read);
        }
    }

    void assetCollectionKeys_data()
    {
        QTest::addColumn<QString>("raw");
        // -1 marks a key that is not found, which works as long as no enumerator has that value.
        QTest::addColumn<int>("key");
        QTest::newRow("featured") << "featured" << int(AssetCollectionConst::recommendation);
        QTest::newRow("now-watching") << "now-watching" << int(AssetCollectionConst::nowWatching);
        QTest::newRow("continue-watch") << "continue-watch" << int(AssetCollectionConst::continueWatching);
        // Only the raw text matches, in its exact case; the enumerator's own name is not a key.
        QTest::newRow("case name") << "continueWatching" << -1;
        QTest::newRow("other case") << "Continue-Watch" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void assetCollectionKeys()
    {
        QFETCH(QString, raw);
        QFETCH(int, key);
        const auto found = enumFromRaw<AssetCollectionConst>(raw.toStdString());
        QCOMPARE(found ? int(*found) : -1, key);
    }
};

// Written by hand instead of using Qt Test's main macro, because the zone has to be in place
// before the application object and the first local date exist.
int main(int argc, char *argv[])
{
    // Calendar helpers follow the device's zone; pin one with a daylight-saving change.
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library read the changed TZ variable.
    tzset();
    QCoreApplication app(argc, argv);
    // Keeps number and date texts that use the default locale independent of the machine's
    // settings.
    QLocale::setDefault(QLocale::c());
    TstFormatting test;
    // The result becomes the exit code: 0 when all tests pass, otherwise nonzero.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_formatting.moc"
