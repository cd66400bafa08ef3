// Whole numbers in the general real-number format with at most 15
// significant digits, the way the report writes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "decimal_separator.h"

namespace descent {

// Appends `value` to `out`. Below 10^15 in magnitude: its plain decimal
// digits ("0" for zero). From 10^15 up: one digit, the decimal separator and
// the further digits rounded half up to 15 significant digits with trailing
// zeros dropped (no separator when none are left), "E" and the exponent.
// Negative numbers take a leading "-". With "," as the separator:
//   123 -> "123";  999999999999999 -> "999999999999999"
//   1000000000000000 -> "1E15"
//   1666666666666666 -> "1,66666666666667E15"
//   9999999999999999 -> "1E16"   (the rounding carries into a new digit)
void AppendGeneralNumber(std::string& out, std::int64_t value,
                         DecimalSeparator decimal_separator);

}  // namespace descent
