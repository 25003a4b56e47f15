/*
 * Writes a double as plain text, choosing the format by whether it has a fractional part.
 */
#include "extensions/DoubleExtensions.h"

#include <QLocale>

#include <cmath>

namespace quenvia::DoubleExtensions {

QString cleanString(double value)
{
    // Format 'g' could turn 1700000000 into exponent form.
    if (std::fmod(value, 1.0) == 0)
        return QString::asprintf("%.0f", value);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace quenvia::DoubleExtensions
