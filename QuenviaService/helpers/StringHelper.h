#pragma once
#include <QString>

namespace quenvia {

struct StringHelper
{
    // The count, one blank and the Russian word form it takes: "21 Сезон",
    // "22 Сезона", "25 Сезонов". Zero and negative counts take the form for many.
    static QString pluralize(qint64 count, const QString &one, const QString &few, const QString &many);
};

} // namespace quenvia
