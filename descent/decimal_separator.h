// The decimal separator that levels are read with and report numbers are
// written with: one process-wide setting, one character (possibly a
// multi-byte UTF-8 character). It starts as "." until a front end takes the
// user's locale.
#pragma once

#include <string>
#include <string_view>

namespace descent {

// The separator in force, as UTF-8.
std::string_view DecimalSeparator();

// Sets the separator. Returns false and changes nothing unless `separator`
// is exactly one well-formed UTF-8 character.
//   SetDecimalSeparator(",") -> true
//   SetDecimalSeparator("٫") -> true (U+066B, two bytes)
//   SetDecimalSeparator("") -> false;  SetDecimalSeparator("..") -> false
bool SetDecimalSeparator(std::string_view separator);

// The user's LC_NUMERIC decimal point (from the environment, as
// setlocale(LC_NUMERIC, "") would give it), or "." when the locale gives
// none, more than one character, or cannot be loaded.
std::string LocaleDecimalSeparator();

// Sets the separator from the user's locale.
void UseLocaleDecimalSeparator();

// True when `text` is exactly one well-formed UTF-8 character.
bool IsOneUtf8Character(std::string_view text);

}  // namespace descent
