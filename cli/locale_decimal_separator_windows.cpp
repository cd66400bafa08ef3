/*
 * Reads the decimal symbol from the user's regional settings, converts it to UTF-8 and gives it to
 * DecimalSeparator::FromText, falling back to the default separator whenever a step fails.
 */
#include <windows.h>

#include <optional>
#include <string>

#include "locale_decimal_separator.h"

namespace descent_calc {

descent::DecimalSeparator LocaleDecimalSeparator() {
  // LOCALE_SDECIMAL is at most three characters and the terminating NUL.
  wchar_t decimal[4];
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, decimal,
                                     static_cast<int>(std::size(decimal)));
  // The length counts the terminating NUL, so 0 means the call failed and 1 means an empty symbol.
  if (length <= 1) return {};
  char utf8[16];
  const int bytes =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, decimal, length - 1, utf8,
                          static_cast<int>(sizeof utf8), nullptr, nullptr);
  // With WC_ERR_INVALID_CHARS an unpaired surrogate makes the conversion fail instead of becoming
  // U+FFFD.
  if (bytes <= 0) return {};
  return descent::DecimalSeparator::FromText(
             std::string_view(utf8, static_cast<std::size_t>(bytes)))
      .value_or(descent::DecimalSeparator());
}

}  // namespace descent_calc
