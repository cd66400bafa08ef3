#include "decimal_separator.h"

#include <cstddef>

namespace descent {
namespace {

// The code point of `text` when it is exactly one well-formed UTF-8
// character: no overlong form, no UTF-16 surrogate, nothing past U+10FFFF.
std::optional<char32_t> OneCodePoint(std::string_view text) {
  if (text.empty()) return std::nullopt;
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
    return std::nullopt;
  }
  if (text.size() != length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0u) != 0x80u) return std::nullopt;
    code = (code << 6) | (byte & 0x3Fu);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
    return std::nullopt;
  }
  return code;
}

// The characters a level's text or a report number already gives a meaning
// to: a separator among them would read "1E5" as 1.5, or write 10^15 as a
// run of separators and digits that reads back as something else.
bool BelongsToNumbers(char32_t code) {
  return (code >= U'0' && code <= U'9') || code == U'+' || code == U'-' || code == U'E' ||
         code == U'e' || code == U'$' || code == U' ';
}

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

}  // namespace

std::optional<DecimalSeparator> DecimalSeparator::FromText(std::string_view text) {
  const std::optional<char32_t> code = OneCodePoint(text);
  if (!code || BelongsToNumbers(*code) || IsControl(*code)) return std::nullopt;
  DecimalSeparator separator;
  separator.bytes_ = {};
  text.copy(separator.bytes_.data(), text.size());
  separator.size_ = text.size();
  return separator;
}

}  // namespace descent
