#pragma once
#include <QString>

namespace quenvia::DoubleExtensions {

// "3" for 3.0, "2.5" for 2.5: no decimals when the value is whole, otherwise
// the shortest text that reads back as the same value.
QString cleanString(double value);

} // namespace quenvia::DoubleExtensions
