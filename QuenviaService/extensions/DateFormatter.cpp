/*
 * Renders instants as fixed text forms after converting them to UTC, which is what makes the
 * literal "Z" and zero offsets true. Machine-read forms use the C locale or Qt's ISO format, while
 * the dotted forms take the default locale's digits. Reading is left to ApiDateParser.
 */
#include "extensions/DateFormatter.h"

#include "extensions/ApiDateParser.h"

#include <QLocale>

namespace quenvia {

QString DateFormatter::fractionalIso(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    return QLocale::c().toString(date.toUTC(), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

std::optional<QDateTime> DateFormatter::parseFractionalIso(QStringView text)
{
    return ApiDateParser::internetDateTimeWithFraction(text);
}

QString DateFormatter::isoWithOffset(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    return QLocale::c().toString(date.toUTC(), QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1String("+00:00");
}

QString DateFormatter::shortDate(const QDateTime &date)
{
    // An invalid date needs no check of its own, since QLocale gives empty text for an invalid
    // QDate.
    return QLocale().toString(date.toUTC().date(), QStringLiteral("dd.MM.yyyy"));
}

QString DateFormatter::fullDateTime(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    return QLocale().toString(date.toUTC(), QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QLatin1String(" +0000");
}

QString DateFormatter::internetDateTime(const QDateTime &date)
{
    return date.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace quenvia
