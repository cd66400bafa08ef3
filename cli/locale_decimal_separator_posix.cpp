#include <langinfo.h>
#include <locale.h>

#include <optional>

#include "locale_decimal_separator.h"

namespace descent_calc {

descent::DecimalSeparator LocaleDecimalSeparator() {
  // A locale object of its own, so that the process's global locale (which
  // printf and friends use) stays as it is.
  locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return {};
  const std::optional<descent::DecimalSeparator> separator =
      descent::DecimalSeparator::FromText(nl_langinfo_l(RADIXCHAR, locale));
  freelocale(locale);
  return separator.value_or(descent::DecimalSeparator());
}

}  // namespace descent_calc
