/*
 * Reads date texts strictly, character by character, and gives a result only when the whole text
 * fits. A Cursor walks forward over the text, readDate and readZone consume their parts, and
 * readDateTime joins them, with Fraction choosing which fraction form is allowed. The three
 * date-time readers return a UTC QDateTime; calendarDate reuses readDate but returns local time. A
 * failure yields nullopt, and the Cursor is then abandoned, not rewound.
 */
#include "extensions/ApiDateParser.h"

#include <QTimeZone>

namespace quenvia::ApiDateParser {

namespace {

// Holds a view, so the text must outlive the Cursor. A failed digits() may already have moved past
// some digits, so callers must give up rather than try another form from the same position.
class Cursor
{
public:
    explicit Cursor(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_pos == m_text.size(); }
    bool peek(char16_t c) const { return m_pos < m_text.size() && m_text[m_pos] == QChar(c); }
    bool take(char16_t c)
    {
        if (!peek(c))
            return false;
        ++m_pos;
        return true;
    }
    bool peekDigit() const
    {
        // Only ASCII 0 to 9 count; QChar::isDigit() would also accept digits of other scripts,
        // which the subtraction of '0' would misread.
        return m_pos < m_text.size() && m_text[m_pos] >= QLatin1Char('0') && m_text[m_pos] <= QLatin1Char('9');
    }
    // Exactly n ASCII digits.
    std::optional<int> digits(int n)
    {
        int value = 0;
        for (int i = 0; i < n; ++i) {
            if (!peekDigit())
                return std::nullopt;
            value = value * 10 + (m_text[m_pos].unicode() - u'0');
            ++m_pos;
        }
        return value;
    }
    // One or more digits (exactly three when `exact`); the first three give
    // milliseconds, the rest are dropped.
    std::optional<int> fractionMillis(bool exact)
    {
        // A fourth digit is left unread here and then makes readZone fail.
        if (exact)
            return digits(3);
        if (!peekDigit())
            return std::nullopt;
        int millis = 0;
        int count = 0;
        while (peekDigit()) {
            if (count < 3)
                millis = millis * 10 + (m_text[m_pos].unicode() - u'0');
            ++count;
            ++m_pos;
        }
        // Pads short fractions: "5" gives 5, then 50, then 500. Long ones are cut, not rounded:
        // "9996" gives 999.
        for (; count < 3; ++count)
            millis *= 10;
        return millis;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

std::optional<QDate> readDate(Cursor &c)
{
    const auto year = c.digits(4);
    if (!year || !c.take(u'-'))
        return std::nullopt;
    const auto month = c.digits(2);
    if (!month || !c.take(u'-'))
        return std::nullopt;
    const auto day = c.digits(2);
    if (!day)
        return std::nullopt;
    // Digits alone do not make a date: 2023-02-29 gets this far and is refused by isValid().
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Zone designator: "Z" or a signed hours:minutes offset; gives the offset in seconds.
std::optional<int> readZone(Cursor &c)
{
    if (c.take(u'Z'))
        return 0;
    int sign = 0;
    if (c.take(u'+'))
        sign = 1;
    else if (c.take(u'-'))
        sign = -1;
    else
        return std::nullopt;
    const auto hours = c.digits(2);
    if (!hours || !c.take(u':'))
        return std::nullopt;
    const auto minutes = c.digits(2);
    if (!minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    // +05:30 gives 19800 and -03:00 gives -10800.
    return sign * (*hours * 3600 + *minutes * 60);
}

enum class Fraction { none, any, milliseconds };

std::optional<QDateTime> readDateTime(QStringView text, Fraction fractionForm)
{
    Cursor c(text);
    const auto date = readDate(c);
    if (!date || !c.take(u'T'))
        return std::nullopt;
    const auto hours = c.digits(2);
    if (!hours || !c.take(u':'))
        return std::nullopt;
    const auto minutes = c.digits(2);
    if (!minutes || !c.take(u':'))
        return std::nullopt;
    const auto seconds = c.digits(2);
    if (!seconds)
        return std::nullopt;
    int millis = 0;
    if (fractionForm != Fraction::none) {
        if (!c.take(u'.'))
            return std::nullopt;
        const auto fraction = c.fractionMillis(fractionForm == Fraction::milliseconds);
        if (!fraction)
            return std::nullopt;
        millis = *fraction;
    }
    // With Fraction::none a '.' is still unread here, so readZone refuses it; atEnd() then refuses
    // anything after the zone.
    const auto offset = readZone(c);
    if (!offset || !c.atEnd())
        return std::nullopt;
    // The time's ranges are checked here, since digits() accepts 25 hours or 60 seconds as plain
    // numbers.
    const QTime time(*hours, *minutes, *seconds, millis);
    if (!time.isValid())
        return std::nullopt;
    // The offset is subtracted to reach UTC: 01:00 on 1 January at +03:00 becomes 22:00 on 31
    // December.
    return QDateTime(*date, time, Qt::UTC).addSecs(-*offset);
}

} // namespace

std::optional<QDateTime> internetDateTimeWithFraction(QStringView text)
{
    // A three-digit fraction also passes here, with the same result as in tokenDateTime.
    return readDateTime(text, Fraction::any);
}

std::optional<QDateTime> internetDateTime(QStringView text)
{
    return readDateTime(text, Fraction::none);
}

std::optional<QDateTime> tokenDateTime(QStringView text)
{
    return readDateTime(text, Fraction::milliseconds);
}

std::optional<QDateTime> calendarDate(QStringView text)
{
    Cursor c(text);
    const auto date = readDate(c);
    if (!date || !c.atEnd())
        return std::nullopt;
    // startOfDay copes with zones whose midnight is skipped by a clock change.
    const QDateTime start = date->startOfDay(Qt::LocalTime);
    if (!start.isValid())
        return std::nullopt;
    return start;
}

} // namespace quenvia::ApiDateParser
