// Extended-precision helpers shared by the field reader and the computation.
// Internal to the library (and its tests).
#pragma once

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "failures.h"

namespace descent::extended {

// The calculation is defined in the 80-bit extended format: a 64-bit
// significand, rounded to nearest with ties to even.
static_assert(LDBL_MANT_DIG == 64, "long double must be the 80-bit extended format");

// The least magnitude that no longer rounds to a finite double: the midpoint
// between DBL_MAX and 2^1024. A tie there goes to the even neighbour, 2^1024,
// which overflows. Anything below rounds to DBL_MAX or less.
inline constexpr long double kDoubleOverflow = 0x1.fffffffffffff8p+1023L;

// Holds `value` as a double, rounded to nearest; kOverflow when the rounded
// value would exceed the double's range. Tiny values become denormals or zero.
inline Failure HoldAsDouble(long double value, double& result) {
  if (std::fabs(value) >= kDoubleOverflow) return Failure::kOverflow;
  result = static_cast<double>(value);
  return Failure::kNone;
}

// Rounds to the nearest whole number, halves to the even neighbour, into a
// signed 64-bit integer; kInvalidOp when the rounded value lies outside it.
inline Failure RoundHalfEven(long double value, std::int64_t& result) {
  const long double rounded = std::rint(value);  // the default mode: ties to even
  // Written so that a NaN fails too. 2^63 - 0.5 rounds to 2^63 and fails.
  if (!(rounded >= -0x1p63L && rounded < 0x1p63L)) return Failure::kInvalidOp;
  result = static_cast<std::int64_t>(rounded);
  return Failure::kNone;
}

// 10^0 .. 10^27 are exact in the extended format (5^27 < 2^64).
constexpr int kLastExactPower = 27;
constexpr std::array<long double, kLastExactPower + 1> kExactPowersOfTen = [] {
  std::array<long double, kLastExactPower + 1> powers{};
  long double power = 1;
  for (long double& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// The largest power of ten below the extended format's maximum (~1.19e4932).
constexpr int kLastFinitePower = 4932;

// 10^k, 0 <= k <= kLastFinitePower, held in extended precision: exact up to
// 10^27 and correctly rounded above. strtold, not from_chars: mingw-w64's
// from_chars reads a long double only to a double's precision. "1e<k>" has
// no decimal point, so the C library's locale (which the window's toolkit
// may set) cannot change how it is read.
inline long double PowerOfTen(int k) {
  if (k <= kLastExactPower) return kExactPowersOfTen[static_cast<std::size_t>(k)];
  char text[8] = {'1', 'e'};
  *std::to_chars(text + 2, text + sizeof text - 1, k).ptr = '\0';
  return std::strtold(text, nullptr);
}

// Applies the decimal exponent k to the mantissa's digits (a whole number,
// so at least 1 unless it is 0); kInvalidFloat when the value leaves the
// extended range. k comes from a text of any length, so it may lie far
// beyond the powers of ten the extended format holds.
inline Failure ScaleByPowerOfTen(long double& value, std::int64_t k) {
  // Zero stays zero whatever the exponent.
  if (value == 0) return Failure::kNone;
  if (k > 0) {
    // At least 1 times more than the largest finite power overflows.
    if (k > kLastFinitePower) return Failure::kInvalidFloat;
    value *= PowerOfTen(static_cast<int>(k));
    if (std::isinf(value)) return Failure::kInvalidFloat;
  } else if (k < 0) {
    // 10^-k beyond the extended range is taken in several divisions; once
    // the value is zero, further divisions leave it zero.
    while (k < -kLastFinitePower) {
      value /= PowerOfTen(kLastFinitePower);
      k += kLastFinitePower;
      if (value == 0) return Failure::kNone;
    }
    value /= PowerOfTen(static_cast<int>(-k));
  }
  return Failure::kNone;
}

}  // namespace descent::extended
