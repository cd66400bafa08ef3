#include "field_reading.h"

#include <cstdint>
#include <limits>

#include "extended.h"
#include "generic_calculation.h"

namespace descent {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Both fields begin with any number of blanks and at most one sign. Moves
// `p` past them; true for "-".
bool SkipBlanksAndSign(const char*& p, const char* end) {
  while (p != end && *p == ' ') ++p;
  if (p != end && (*p == '+' || *p == '-')) return *p++ == '-';
  return false;
}

bool StartsWith(const char* p, const char* end, std::string_view prefix) {
  return static_cast<std::size_t>(end - p) >= prefix.size() &&
         std::string_view(p, prefix.size()) == prefix;
}

}  // namespace

template <typename T>
Failure TryReadLevelIn(std::string_view text, DecimalSeparator decimal_separator,
                       double& level) {
  const std::string_view separator = decimal_separator.Text();
  const char* p = text.data();
  const char* const end = p + text.size();

  // Leading blanks, then at most one sign with no blank after it.
  const bool negative = SkipBlanksAndSign(p, end);

  // The mantissa: digits with at most one separator among them, each digit
  // taken in as value * 10 + digit, rounded to extended at each step. Each
  // step is exact while the value is a whole number of at most 64 bits, so
  // until it might outgrow int64 it is kept as one.
  constexpr std::int64_t kLastWhole = (std::numeric_limits<std::int64_t>::max() - 9) / 10;
  std::int64_t whole = 0;
  bool is_whole = true;
  T value(0);
  bool has_mantissa = false;
  bool has_separator = false;
  std::int64_t fraction_digits = 0;
  for (;;) {
    if (p != end && IsDigit(*p)) {
      const int digit = *p - '0';
      if (!is_whole) {
        value = value * T(10) + T(digit);
      } else if (whole <= kLastWhole) {
        whole = whole * 10 + digit;
      } else {
        is_whole = false;
        value = T(whole) * T(10) + T(digit);
      }
      if (has_separator) ++fraction_digits;
      has_mantissa = true;
      ++p;
    } else if (!has_separator && StartsWith(p, end, separator)) {
      has_separator = true;
      has_mantissa = true;  // a separator alone reads as 0
      p += separator.size();
    } else {
      break;
    }
  }
  if (!has_mantissa) return Failure::kInvalidFloat;

  // The exponent: E or e, at most one sign, digits taken until the value
  // reaches 500. No digits means 0; a digit left over fails below.
  std::int64_t exponent = 0;
  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool negative_exponent = false;
    if (p != end && (*p == '+' || *p == '-')) {
      negative_exponent = *p == '-';
      ++p;
    }
    while (p != end && IsDigit(*p) && exponent < 500) {
      exponent = exponent * 10 + (*p - '0');
      ++p;
    }
    if (negative_exponent) exponent = -exponent;
  }

  // Trailing blanks, then the end of the text.
  while (p != end && *p == ' ') ++p;
  if (p != end) return Failure::kInvalidFloat;

  // Infinity stays infinity through the digit loop, so one test finds a
  // mantissa that left the extended range at any digit.
  if (is_whole) value = T(whole);
  if (extended::IsInf(value)) return Failure::kInvalidFloat;
  // Most levels are whole numbers without an exponent.
  if (const std::int64_t k = exponent - fraction_digits; k != 0) {
    if (Failure failure = extended::ScaleByPowerOfTen(value, k);
        failure != Failure::kNone) {
      return failure;
    }
  }
  if (negative) value = -value;
  return extended::HoldAsDouble(value, level);
}

Failure TryReadLevel(std::string_view text, DecimalSeparator separator, double& level) {
  return TryReadLevelIn<extended::Real>(text, separator, level);
}

template Failure TryReadLevelIn<extended::Float80>(std::string_view, DecimalSeparator,
                                                   double&);
#if DESCENT_X87_LONG_DOUBLE
template Failure TryReadLevelIn<long double>(std::string_view, DecimalSeparator, double&);
#endif

Failure TryReadSpeed(std::string_view text, std::int32_t& speed) {
  const char* p = text.data();
  const char* const end = p + text.size();

  // Leading blanks (trailing ones are not allowed), then at most one sign.
  const bool negative = SkipBlanksAndSign(p, end);
  if (p == end) return Failure::kInvalidInteger;

  // Hexadecimal: "$", "x", "X", "0x" or "0X", then at least one hex digit,
  // at most eight of them significant. The 32-bit pattern is a signed value,
  // negated for "-" (modulo 2^32, so -$80000000 stays -2147483648).
  bool hexadecimal = false;
  if (*p == '$' || *p == 'x' || *p == 'X') {
    hexadecimal = true;
    ++p;
  } else if (*p == '0' && end - p >= 2 && (p[1] == 'x' || p[1] == 'X')) {
    hexadecimal = true;
    p += 2;
  }
  if (hexadecimal) {
    if (p == end) return Failure::kInvalidInteger;
    std::uint32_t pattern = 0;
    int significant_digits = 0;
    for (; p != end; ++p) {
      const int digit = HexDigitValue(*p);
      if (digit < 0) return Failure::kInvalidInteger;
      if (pattern == 0 && digit == 0) continue;  // a leading zero
      if (++significant_digits > 8) return Failure::kInvalidInteger;
      pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
    }
    if (negative) pattern = 0u - pattern;
    speed = static_cast<std::int32_t>(pattern);
    return Failure::kNone;
  }

  // Decimal: digits up to the end of the text, within the signed 32-bit
  // range once the sign is applied.
  constexpr std::uint64_t kMostNegative = 2147483648u;
  std::uint64_t magnitude = 0;
  for (; p != end; ++p) {
    if (!IsDigit(*p)) return Failure::kInvalidInteger;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p - '0');
    if (magnitude > kMostNegative) return Failure::kInvalidInteger;
  }
  if (!negative && magnitude == kMostNegative) return Failure::kInvalidInteger;
  speed = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                   : static_cast<std::int32_t>(magnitude);
  return Failure::kNone;
}

double ReadLevel(std::string_view text, DecimalSeparator separator) {
  double level = 0;
  if (Failure failure = TryReadLevel(text, separator, level); failure != Failure::kNone) {
    Raise(failure, text);
  }
  return level;
}

std::int32_t ReadSpeed(std::string_view text) {
  std::int32_t speed = 0;
  if (Failure failure = TryReadSpeed(text, speed); failure != Failure::kNone) {
    Raise(failure, text);
  }
  return speed;
}

}  // namespace descent
