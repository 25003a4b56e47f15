/*
 * Maps a language code to a display title; an absent code equals neither literal and reaches the
 * default.
 */
#include "helpers/AudioTrackHelper.h"

namespace quenvia {

QString AudioTrackHelper::title(const std::optional<QString> &languageCode)
{
    if (languageCode == QLatin1String("ru"))
        return QStringLiteral("Русская");
    if (languageCode == QLatin1String("en"))
        return QStringLiteral("Английская");
    return QStringLiteral("По умолчанию");
}

} // namespace quenvia
