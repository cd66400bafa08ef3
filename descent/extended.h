// Extended-precision helpers shared by the field reader and the computation.
// Internal to the library.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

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

}  // namespace descent::extended
