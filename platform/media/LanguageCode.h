#pragma once
#include <QString>

namespace quenvia {

// A language code as media files write it ("rus", "RU", "ru-RU", "eng") in its two-letter form ("ru",
// "en"); a code it does not know stays as given, in lower case; empty stays empty.
QString normalisedLanguageCode(const QString &code);

} // namespace quenvia
