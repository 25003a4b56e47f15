/*
 * Writes numbers as display text with a decimal point in any locale.
 */
#include "components/Formats.h"

namespace quenvia {

QString Formats::rating(double value)
{
    return QString::asprintf("%.1f", value);
}

} // namespace quenvia
