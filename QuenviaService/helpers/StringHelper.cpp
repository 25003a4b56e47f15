#include "helpers/StringHelper.h"

namespace quenvia {

QString StringHelper::pluralize(qint64 count, const QString &one, const QString &few, const QString &many)
{
    // Remainders keep the count's sign, so negative counts never match one or few.
    const qint64 lastTwo = count % 100;
    const qint64 last = count % 10;
    const QString &form = lastTwo >= 11 && lastTwo <= 19 ? many
                          : last == 1                    ? one
                          : last >= 2 && last <= 4       ? few
                                                         : many;
    return QString::number(count) + QLatin1Char(' ') + form;
}

} // namespace quenvia
