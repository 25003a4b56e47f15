#pragma once
#include <QString>

#include <optional>

namespace quenvia {

// Phone numbers as the phone sign-in takes them, through libphonenumber's
// per-country metadata. Stateless; any thread.
struct PhoneNumberHelper
{
    // The number in E.164 form ("+79123456789") when it parses for the region
    // (ISO 3166 code, "RU"; a number with "+" carries its own) and is a valid
    // number; none otherwise. Parsing alone accepts junk, so validity decides.
    static std::optional<QString> validE164(const QString &text, const QString &regionCode);

    // "+" and the dialling code, from a country list's phone code that may or
    // may not carry the "+" already ("7", "+7"); "+" alone when the code is
    // absent or not a number.
    static QString diallingPrefix(const std::optional<QString> &phoneCode);
};

} // namespace quenvia
