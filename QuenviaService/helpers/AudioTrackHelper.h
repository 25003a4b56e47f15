#pragma once
#include <QString>

#include <optional>

namespace quenvia {

struct AudioTrackHelper
{
    // The Russian title of an audio track by its language code: "Русская" for "ru",
    // "Английская" for "en" (exact codes only), "По умолчанию" for any other or none.
    static QString title(const std::optional<QString> &languageCode);
};

} // namespace quenvia
