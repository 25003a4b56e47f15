/*
 * Reduces the many spellings of a language tag to one lower-case key by trimming, cutting the
 * region and looking the rest up in a fixed table.
 */
#include "platform/media/LanguageCode.h"

#include <QHash>
#include <QRegularExpression>

namespace quenvia {

QString normalisedLanguageCode(const QString &code)
{
    // ISO 639-2 (bibliographic and terminological) codes of the languages a catalogue is likely to carry.
    static const QHash<QString, QString> threeLetter{
        {QStringLiteral("rus"), QStringLiteral("ru")}, {QStringLiteral("eng"), QStringLiteral("en")},
        {QStringLiteral("ukr"), QStringLiteral("uk")}, {QStringLiteral("bel"), QStringLiteral("be")},
        {QStringLiteral("kaz"), QStringLiteral("kk")}, {QStringLiteral("deu"), QStringLiteral("de")},
        {QStringLiteral("ger"), QStringLiteral("de")}, {QStringLiteral("fra"), QStringLiteral("fr")},
        {QStringLiteral("fre"), QStringLiteral("fr")}, {QStringLiteral("spa"), QStringLiteral("es")},
        {QStringLiteral("ita"), QStringLiteral("it")}, {QStringLiteral("jpn"), QStringLiteral("ja")},
        {QStringLiteral("kor"), QStringLiteral("ko")}, {QStringLiteral("zho"), QStringLiteral("zh")},
        {QStringLiteral("chi"), QStringLiteral("zh")}, {QStringLiteral("tur"), QStringLiteral("tr")},
        {QStringLiteral("pol"), QStringLiteral("pl")}, {QStringLiteral("por"), QStringLiteral("pt")},
    };
    // Trimming and lower-casing come first because the table's keys are lower case and hash
    // lookups are exact: " RUS " has to become "rus" to match.
    QString result = code.trimmed().toLower();
    // "ru-RU", "en_US": the language part.
    const qsizetype cut = result.indexOf(QRegularExpression(QStringLiteral("[-_]")));
    // A separator at index 0 leaves no language part, so "-ru" is kept whole instead of becoming
    // empty. The cut precedes the lookup, so "rus-RU" becomes "rus" and then "ru".
    if (cut > 0)
        result.truncate(cut);
    // The second argument is the default for a missing key, so "ru", an unlisted code and an empty
    // string come back as they are.
    return threeLetter.value(result, result);
}

} // namespace quenvia
