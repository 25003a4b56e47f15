/*
 * Checks and normalises phone input through libphonenumber, and builds the dialling prefix from a
 * country's code without that library.
 */
#include "helpers/PhoneNumberHelper.h"

#include <phonenumbers/phonenumberutil.h>

#include <algorithm>

namespace quenvia {

std::optional<QString> PhoneNumberHelper::validE164(const QString &text, const QString &regionCode)
{
    using i18n::phonenumbers::PhoneNumber;
    using i18n::phonenumbers::PhoneNumberUtil;
    const PhoneNumberUtil *util = PhoneNumberUtil::GetInstance();
    PhoneNumber number;
    // "ZZ" is libphonenumber's unknown region: with it, only a number carrying its own "+" country
    // code parses. Upper case is needed because region codes are matched as written, so "ru"
    // becomes "RU".
    const std::string region = regionCode.isEmpty() ? std::string("ZZ") : regionCode.toUpper().toStdString();
    if (util->Parse(text.trimmed().toStdString(), region, &number) != PhoneNumberUtil::NO_PARSING_ERROR)
        return std::nullopt;
    if (!util->IsValidNumber(number))
        return std::nullopt;
    std::string formatted;
    util->Format(number, PhoneNumberUtil::E164, &formatted);
    return QString::fromStdString(formatted);
}

QString PhoneNumberHelper::diallingPrefix(const std::optional<QString> &phoneCode)
{
    QString digits = phoneCode.value_or(QString()).trimmed();
    if (digits.startsWith(QLatin1Char('+')))
        digits.remove(0, 1);
    // isDigit() also accepts digits of other scripts, so the ASCII bound is needed. "+7" and "7"
    // both give "+7", while "12345" is too long and gives "+".
    const bool numeric = !digits.isEmpty() && digits.size() <= 4
                         && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
    return numeric ? QLatin1Char('+') + digits : QStringLiteral("+");
}

} // namespace quenvia
