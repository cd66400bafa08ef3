// The decimal separator of the user's locale, found the way the platform
// keeps it.
#pragma once

#include "decimal_separator.h"

namespace descent_calc {

// The decimal point of the user's LC_NUMERIC locale (as setlocale(LC_NUMERIC,
// "") would take it from the environment), or on Windows the decimal symbol of
// the user's regional settings; "." when the locale cannot be loaded or gives
// a separator that DecimalSeparator::FromText refuses.
descent::DecimalSeparator LocaleDecimalSeparator();

}  // namespace descent_calc
