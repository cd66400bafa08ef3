#include "decimal_separator.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cstddef>

namespace descent {
namespace {

// Kept as bytes rather than a std::string so that reading it costs nothing
// on the hot path and nothing is allocated at start.
struct Separator {
  std::array<char, 4> bytes{'.'};
  std::size_t size = 1;
};

Separator& CurrentSeparator() {
  static Separator separator;
  return separator;
}

}  // namespace

bool IsOneUtf8Character(std::string_view text) {
  if (text.empty()) return false;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead < 0x80) {
    length = 1;
    code = lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return false;
  }
  if (text.size() != length) return false;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0u) != 0x80u) return false;
    code = (code << 6) | (byte & 0x3Fu);
  }
  // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not
  // characters.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  return code >= kSmallest[length] && (code < 0xD800 || code > 0xDFFF) &&
         code <= 0x10FFFF;
}

std::string_view DecimalSeparator() {
  const Separator& separator = CurrentSeparator();
  return {separator.bytes.data(), separator.size};
}

bool SetDecimalSeparator(std::string_view separator) {
  if (!IsOneUtf8Character(separator)) return false;
  Separator& current = CurrentSeparator();
  current.bytes = {};
  separator.copy(current.bytes.data(), separator.size());
  current.size = separator.size();
  return true;
}

std::string LocaleDecimalSeparator() {
  // A locale object of its own, so that the process's global locale (which
  // printf and friends use) stays as it is.
  locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return ".";
  std::string separator = nl_langinfo_l(RADIXCHAR, locale);
  freelocale(locale);
  return IsOneUtf8Character(separator) ? separator : ".";
}

void UseLocaleDecimalSeparator() { SetDecimalSeparator(LocaleDecimalSeparator()); }

}  // namespace descent
