// The number type of the calculation and the helpers that the field reader
// and the computation share. Internal to the library (and its tests).
#pragma once

#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "failures.h"
#include "float80.h"

// Whether long double is the x87 80-bit extended format, which the
// calculation is defined in (x86 outside MSVC).
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381
#define DESCENT_X87_LONG_DOUBLE 1
#else
#define DESCENT_X87_LONG_DOUBLE 0
#endif

namespace descent::extended {

// The calculation's number type: the hardware's long double where it is the
// x87 format, as the faster of the two, and Float80 everywhere else (or
// wherever the build asks for it with DESCENT_PORTABLE_EXTENDED). Both give
// the same bits.
#if DESCENT_X87_LONG_DOUBLE && !defined(DESCENT_PORTABLE_EXTENDED)
#define DESCENT_HARDWARE_EXTENDED 1
using Real = long double;
#else
#define DESCENT_HARDWARE_EXTENDED 0
using Real = Float80;
#endif

// The least magnitude that no longer rounds to a finite double: the midpoint
// between DBL_MAX and 2^1024, 0x1.fffffffffffff8p+1023. A tie there goes to
// the even neighbour, 2^1024, which overflows. Anything below rounds to
// DBL_MAX or less.
inline constexpr Float80 kDoubleOverflow = Float80::FromBits(0x43FE, 0xFFFFFFFFFFFFFC00u);

// 3.6 as the format holds it: the value nearest to 3.6, which 36 / 10
// rounds to.
template <typename T>
inline constexpr T kThreePointSix = T(36) / T(10);
template <>
inline constexpr Float80 kThreePointSix<Float80> = Float80::FromBits(0x4000,
                                                                     0xE666666666666666u);

// Holds `value` as a double, rounded to nearest; kOverflow when the rounded
// value would exceed the double's range. Tiny values become denormals or zero.
inline Failure HoldAsDouble(Float80 value, double& result) {
  if (Abs(value) >= kDoubleOverflow) return Failure::kOverflow;
  result = value.ToDouble();
  return Failure::kNone;
}

// Rounds to the nearest whole number, halves to the even neighbour, into a
// signed 64-bit integer; kInvalidOp when the rounded value lies outside it
// (NaN and the infinities included).
inline Failure RoundHalfEven(Float80 value, std::int64_t& result) {
  return value.RoundToInt64(result) ? Failure::kNone : Failure::kInvalidOp;
}

inline bool IsInf(Float80 value) { return value.IsInf(); }

// 10^0 .. 10^27 are exact in the extended format (5^27 < 2^64).
constexpr int kLastExactPower = 27;

// The largest power of ten below the extended format's maximum (~1.19e4932).
constexpr int kLastFinitePower = 4932;

// 10^k, 0 <= k <= kLastFinitePower, held in extended precision: exact up to
// 10^27 and correctly rounded above, from the exact integer 5^k.
template <typename T>
T PowerOfTen(int k);

template <>
inline Float80 PowerOfTen<Float80>(int k) {
  return PowerOfTenFloat80(k);
}

#if DESCENT_X87_LONG_DOUBLE
// The same value in the other type: both hold the format's bits.
inline long double ToLongDouble(Float80 value) {
  const std::uint64_t significand = value.Significand();
  const std::uint16_t sign_exponent = value.SignExponent();
  long double result = 0;
  std::memcpy(&result, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<char*>(&result) + sizeof significand, &sign_exponent,
              sizeof sign_exponent);
  return result;
}

inline Float80 ToFloat80(long double value) {
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&value) + sizeof significand,
              sizeof sign_exponent);
  return Float80::FromBits(sign_exponent, significand);
}

inline Failure HoldAsDouble(long double value, double& result) {
  if (std::fabs(value) >= 0x1.fffffffffffff8p+1023L) return Failure::kOverflow;
  result = static_cast<double>(value);
  return Failure::kNone;
}

inline Failure RoundHalfEven(long double value, std::int64_t& result) {
  const long double rounded = std::rint(value);  // the default mode: ties to even
  // Written so that a NaN fails too. 2^63 - 0.5 rounds to 2^63 and fails.
  if (!(rounded >= -0x1p63L && rounded < 0x1p63L)) return Failure::kInvalidOp;
  // A whole number in range: stored as an integer in the current rounding
  // mode, exactly. (A cast would switch the x87 unit to truncation and
  // back, which is slow.)
  __asm__("fistpll %0" : "=m"(result) : "t"(rounded) : "st");
  return Failure::kNone;
}

inline long double Sqrt(long double value) { return std::sqrt(value); }
inline long double Abs(long double value) { return std::fabs(value); }
inline bool IsInf(long double value) { return std::isinf(value); }

inline constexpr std::array<long double, kLastExactPower + 1> kExactPowersOfTen = [] {
  std::array<long double, kLastExactPower + 1> powers{};
  long double power = 1;
  for (long double& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

template <>
inline long double PowerOfTen<long double>(int k) {
  if (k <= kLastExactPower) return kExactPowersOfTen[static_cast<std::size_t>(k)];
  return ToLongDouble(PowerOfTenFloat80(k));
}
#endif

// A value of the format in the calculation's type.
inline Real ToReal(Float80 value) {
#if DESCENT_HARDWARE_EXTENDED
  return ToLongDouble(value);
#else
  return value;
#endif
}

// Applies the decimal exponent k to the mantissa's digits (a whole number,
// so at least 1 unless it is 0); kInvalidFloat when the value leaves the
// extended range. k comes from a text of any length, so it may lie far
// beyond the powers of ten the extended format holds.
template <typename T>
Failure ScaleByPowerOfTen(T& value, std::int64_t k) {
  // Zero stays zero whatever the exponent.
  if (value == T(0)) return Failure::kNone;
  if (k > 0) {
    // At least 1 times more than the largest finite power overflows.
    if (k > kLastFinitePower) return Failure::kInvalidFloat;
    value *= PowerOfTen<T>(static_cast<int>(k));
    if (IsInf(value)) return Failure::kInvalidFloat;
  } else if (k < 0) {
    // 10^-k beyond the extended range is taken in several divisions; once
    // the value is zero, further divisions leave it zero.
    while (k < -kLastFinitePower) {
      value /= PowerOfTen<T>(kLastFinitePower);
      k += kLastFinitePower;
      if (value == T(0)) return Failure::kNone;
    }
    value /= PowerOfTen<T>(static_cast<int>(-k));
  }
  return Failure::kNone;
}

}  // namespace descent::extended
