// The 80-bit extended format in integer arithmetic, for the processors whose
// long double is something else (binary128 on arm64, double under MSVC and
// in WebAssembly). Each operation gives the bits that an x87 unit gives with
// its default control word: rounded to 64 significant bits, to nearest with
// ties to even, with gradual underflow and overflow to infinity. Internal to
// the library (and its tests).
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

namespace descent::extended {

// A value of the format: a 64-bit significand with its explicit integer bit
// and a sign bit beside a 15-bit exponent biased by 16383. A biased exponent
// of 0 holds zero and the subnormals (down to 2^-16445, about 3.6e-4951);
// 32767 holds the infinities (significand 2^63) and NaN.
class Float80 {
 public:
  static constexpr int kExponentBias = 16383;
  static constexpr std::uint16_t kSignBit = 0x8000;
  static constexpr std::uint16_t kExponentMask = 0x7FFF;
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

  constexpr Float80() = default;  // +0

  // Exact: every 64-bit integer and every double is a value of the format.
  constexpr explicit Float80(std::int32_t value)
      : Float80(static_cast<std::int64_t>(value)) {}
  constexpr explicit Float80(std::int64_t value)
      // The magnitude in unsigned arithmetic, so that INT64_MIN has one.
      : Float80(value < 0 ? 0 - static_cast<std::uint64_t>(value)
                          : static_cast<std::uint64_t>(value)) {
    if (value < 0) sign_exponent_ |= kSignBit;
  }
  constexpr explicit Float80(std::uint64_t value) {
    if (value != 0) {
      const int shift = std::countl_zero(value);
      significand_ = value << shift;
      sign_exponent_ = static_cast<std::uint16_t>(kExponentBias + 63 - shift);
    }
  }
  explicit Float80(double value);

  // The value whose sign and biased exponent are `sign_exponent` and whose
  // significand is `significand`, as the format lays them out: the integer
  // bit is set exactly when the biased exponent is not 0.
  static constexpr Float80 FromBits(std::uint16_t sign_exponent,
                                    std::uint64_t significand) {
    Float80 value;
    value.sign_exponent_ = sign_exponent;
    value.significand_ = significand;
    return value;
  }
  static constexpr Float80 Infinity(bool negative) {
    return FromBits(static_cast<std::uint16_t>((negative ? kSignBit : 0) | kExponentMask),
                    kIntegerBit);
  }
  // The x87's default NaN ("real indefinite"), the result of every invalid
  // operation.
  static constexpr Float80 NaN() { return FromBits(0xFFFF, 0xC000000000000000u); }

  constexpr std::uint16_t SignExponent() const { return sign_exponent_; }
  constexpr std::uint64_t Significand() const { return significand_; }
  constexpr bool IsNegative() const { return (sign_exponent_ & kSignBit) != 0; }
  constexpr bool IsZero() const {
    return (sign_exponent_ & kExponentMask) == 0 && significand_ == 0;
  }
  constexpr bool IsInf() const {
    return (sign_exponent_ & kExponentMask) == kExponentMask &&
           significand_ == kIntegerBit;
  }
  constexpr bool IsNaN() const {
    return (sign_exponent_ & kExponentMask) == kExponentMask &&
           significand_ != kIntegerBit;
  }

  // Rounded to nearest, ties to even; subnormal or zero below the double's
  // normal range, infinity beyond its largest value.
  double ToDouble() const;

  // Rounds to the nearest whole number, halves to the even neighbour; false,
  // leaving `result` alone, when that lies outside the signed 64-bit range
  // or the value is not finite.
  bool RoundToInt64(std::int64_t& result) const;

  friend Float80 operator+(Float80 a, Float80 b);
  friend Float80 operator-(Float80 a, Float80 b) { return a + -b; }
  friend Float80 operator*(Float80 a, Float80 b);
  friend Float80 operator/(Float80 a, Float80 b);
  Float80& operator*=(Float80 b) { return *this = *this * b; }
  Float80& operator/=(Float80 b) { return *this = *this / b; }
  constexpr Float80 operator-() const {
    return FromBits(static_cast<std::uint16_t>(sign_exponent_ ^ kSignBit), significand_);
  }

  // IEEE comparisons: -0 equals +0, NaN is unordered with everything.
  friend constexpr std::partial_ordering operator<=>(Float80 a, Float80 b) {
    if (a.IsNaN() || b.IsNaN()) return std::partial_ordering::unordered;
    const bool a_negative = a.IsNegative() && !a.IsZero();
    const bool b_negative = b.IsNegative() && !b.IsZero();
    if (a_negative != b_negative) {
      return a_negative ? std::partial_ordering::less : std::partial_ordering::greater;
    }
    // Biased exponent, then significand: the order of the magnitudes, the
    // subnormals included.
    const int a_exponent = a.sign_exponent_ & kExponentMask;
    const int b_exponent = b.sign_exponent_ & kExponentMask;
    const std::strong_ordering magnitude = a_exponent != b_exponent
                                               ? a_exponent <=> b_exponent
                                               : a.significand_ <=> b.significand_;
    return a_negative ? 0 <=> magnitude : magnitude;
  }
  friend constexpr bool operator==(Float80 a, Float80 b) { return (a <=> b) == 0; }

 private:
  std::uint64_t significand_ = 0;
  std::uint16_t sign_exponent_ = 0;
};

// The square root, correctly rounded; NaN below zero, -0 for -0.
Float80 Sqrt(Float80 x);

inline constexpr Float80 Abs(Float80 x) {
  return Float80::FromBits(
      static_cast<std::uint16_t>(x.SignExponent() & ~Float80::kSignBit), x.Significand());
}

// 10^k for 0 <= k <= 4932: the exact integer 5^k rounded to 64 bits (ties
// to even), times 2^k. Exact up to 10^27, since 5^27 < 2^64.
Float80 PowerOfTenFloat80(int k);

}  // namespace descent::extended
