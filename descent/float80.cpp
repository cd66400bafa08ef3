#include "float80.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "wide_integer.h"

namespace descent::extended {
namespace {

// Exponents of the top bit: the least normal value is 2^kMinExponent and the
// largest finite one below 2^(kMaxExponent + 1).
constexpr int kMinExponent = 1 - Float80::kExponentBias;  // -16382
constexpr int kMaxExponent = Float80::kExponentBias;      // 16383

// A finite non-zero value as significand * 2^(exponent - 63), the
// significand's top bit set, subnormals normalised like the others.
struct Unpacked {
  bool negative;
  int exponent;
  std::uint64_t significand;
};

Unpacked Unpack(Float80 x) {
  const int biased = x.SignExponent() & Float80::kExponentMask;
  const std::uint64_t significand = x.Significand();
  if (biased == 0) {
    const int shift = std::countl_zero(significand);
    return {x.IsNegative(), kMinExponent - shift, significand << shift};
  }
  return {x.IsNegative(), biased - Float80::kExponentBias, significand};
}

constexpr std::uint16_t SignBit(bool negative) {
  return negative ? Float80::kSignBit : std::uint16_t{0};
}

constexpr Float80 Zero(bool negative) { return Float80::FromBits(SignBit(negative), 0); }

// Shifts high:low right by `shift` bits, or-ing what falls out into `sticky`.
void ShiftRightSticky(std::uint64_t& high, std::uint64_t& low, bool& sticky, int shift) {
  if (shift <= 0) return;
  if (shift >= 128) {
    sticky |= (high | low) != 0;
    high = low = 0;
  } else if (shift >= 64) {
    const int rest = shift - 64;
    sticky |= low != 0 || (rest != 0 && (high << (64 - rest)) != 0);
    low = high >> rest;
    high = 0;
  } else {
    sticky |= (low << (64 - shift)) != 0;
    low = (low >> shift) | (high << (64 - shift));
    high >>= shift;
  }
}

// The one rounding of every operation: the value
//   (-1)^negative * (high * 2^64 + low + a fraction that is non-zero when
//   `sticky`) * 2^(exponent - 127),
// high's top bit set, rounded to the format: to 64 bits, or to fewer below
// the normal range, to nearest with ties to even; beyond the largest finite
// value, infinity.
Float80 Round(bool negative, int exponent, std::uint64_t high, std::uint64_t low,
              bool sticky) {
  if (exponent < kMinExponent) {
    // Subnormal: the significand is aligned on the least normal exponent.
    ShiftRightSticky(high, low, sticky, kMinExponent - exponent);
    exponent = kMinExponent;
  }
  const bool half = (low >> 63) != 0;
  const bool beyond_half = (low << 1) != 0 || sticky;
  if (half && (beyond_half || (high & 1) != 0)) {
    if (++high == 0) {
      high = Float80::kIntegerBit;
      ++exponent;
    }
  }
  if (exponent > kMaxExponent) return Float80::Infinity(negative);
  // A subnormal keeps the biased exponent 0; one that rounded up to 2^63 is
  // the least normal value, whose biased exponent is 1.
  const int biased =
      (high & Float80::kIntegerBit) != 0 ? exponent + Float80::kExponentBias : 0;
  return Float80::FromBits(static_cast<std::uint16_t>(SignBit(negative) | biased), high);
}

// An exact value: a non-zero magnitude times 2^(exponent - 63).
Float80 Exact(bool negative, int exponent, std::uint64_t magnitude) {
  const int shift = std::countl_zero(magnitude);
  return Round(negative, exponent - shift, magnitude << shift, 0, false);
}

}  // namespace

Float80::Float80(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t significand = (bits << 11) & ~kIntegerBit;  // the fraction, aligned
  if (biased == 0x7FF) {
    *this = significand == 0 ? Infinity(negative) : NaN();
    return;
  }
  int exponent = biased - 1023;
  if (biased != 0) {
    significand |= kIntegerBit;
  } else if (significand != 0) {
    // A subnormal double, normal in this format.
    const int shift = std::countl_zero(significand);
    significand <<= shift;
    exponent = -1022 - shift;
  } else {
    exponent = -kExponentBias;  // zero: biased exponent 0
  }
  significand_ = significand;
  sign_exponent_ =
      static_cast<std::uint16_t>(SignBit(negative) | (exponent + kExponentBias));
}

double Float80::ToDouble() const {
  std::uint64_t bits = static_cast<std::uint64_t>(IsNegative()) << 63;
  if (IsNaN()) {
    bits = 0x7FF8000000000000u;
  } else if (IsInf()) {
    bits |= 0x7FF0000000000000u;
  } else if (!IsZero()) {
    const Unpacked x = Unpack(*this);
    // Bits to drop: 11 of the 64 in the double's normal range, more below it.
    const int drop = 11 + (x.exponent < -1022 ? -1022 - x.exponent : 0);
    std::uint64_t kept = 0;
    bool half = false;
    bool beyond_half = false;
    if (drop < 64) {
      kept = x.significand >> drop;
      half = ((x.significand >> (drop - 1)) & 1) != 0;
      beyond_half = (x.significand << (65 - drop)) != 0;
    } else if (drop == 64) {
      half = true;  // the integer bit
      beyond_half = (x.significand << 1) != 0;
    }
    if (half && (beyond_half || (kept & 1) != 0)) ++kept;
    if (x.exponent < -1022) {
      // Subnormal: the biased exponent is 0, or 1 when rounding reached 2^52.
      bits |= kept;
    } else {
      int exponent = x.exponent;
      if (kept >> 53 != 0) {
        kept >>= 1;
        ++exponent;
      }
      if (exponent > 1023) {
        bits |= 0x7FF0000000000000u;
      } else {
        bits |= static_cast<std::uint64_t>(exponent + 1023) << 52;
        bits |= kept & ((std::uint64_t{1} << 52) - 1);
      }
    }
  }
  double result = 0;
  std::memcpy(&result, &bits, sizeof result);
  return result;
}

bool Float80::RoundToInt64(std::int64_t& result) const {
  if (IsNaN() || IsInf()) return false;
  std::uint64_t magnitude = 0;
  if (!IsZero()) {
    const Unpacked x = Unpack(*this);
    if (x.exponent >= 63) {
      // Only -2^63 is in range.
      if (!(x.negative && x.exponent == 63 && x.significand == kIntegerBit)) return false;
      magnitude = kIntegerBit;
    } else if (x.exponent == -1) {
      magnitude = x.significand == kIntegerBit ? 0 : 1;  // exactly 1/2 goes to 0
    } else if (x.exponent >= 0) {
      const int fraction_bits = 63 - x.exponent;
      const std::uint64_t half = std::uint64_t{1} << (fraction_bits - 1);
      const std::uint64_t fraction = x.significand & ((half << 1) - 1);
      magnitude = x.significand >> fraction_bits;
      if (fraction > half || (fraction == half && (magnitude & 1) != 0)) ++magnitude;
      // Below 2^63 unless it rounded up to it, which only a negative value
      // may reach.
      if (magnitude == kIntegerBit && !x.negative) return false;
    }
    // Below 1/2 the magnitude stays 0.
    if (x.negative) magnitude = 0 - magnitude;
  }
  // Modulo 2^64, so that -2^63 comes out whole.
  result = static_cast<std::int64_t>(magnitude);
  return true;
}

Float80 operator+(Float80 a, Float80 b) {
  if (a.IsNaN() || b.IsNaN()) return Float80::NaN();
  if (a.IsInf()) {
    return b.IsInf() && b.IsNegative() != a.IsNegative() ? Float80::NaN() : a;
  }
  if (b.IsInf()) return b;
  if (a.IsZero()) {
    // -0 only for -0 + -0 when rounding to nearest.
    return b.IsZero() ? Zero(a.IsNegative() && b.IsNegative()) : b;
  }
  if (b.IsZero()) return a;

  Unpacked x = Unpack(a);
  Unpacked y = Unpack(b);
  if (x.exponent < y.exponent ||
      (x.exponent == y.exponent && x.significand < y.significand)) {
    std::swap(x, y);
  }
  // x is the larger magnitude; y is aligned on it with 64 guard bits below.
  std::uint64_t high = x.significand;
  std::uint64_t low = 0;
  std::uint64_t y_high = y.significand;
  std::uint64_t y_low = 0;
  bool sticky = false;
  ShiftRightSticky(y_high, y_low, sticky, x.exponent - y.exponent);
  int exponent = x.exponent;

  if (x.negative == y.negative) {
    low += y_low;
    const std::uint64_t carry = low < y_low ? 1 : 0;
    const std::uint64_t old_high = high;
    high += y_high + carry;
    if (high < old_high || (high == old_high && (y_high | carry) != 0)) {
      // Carried out of the top bit.
      ShiftRightSticky(high, low, sticky, 1);
      high |= Float80::kIntegerBit;
      ++exponent;
    }
  } else {
    // What is left in `sticky` lies below low's last bit: x - y is then one
    // unit less than high:low - y_high:y_low, plus a fraction that stays in
    // `sticky`. y is then at least 64 bits below x, so the difference loses
    // at most one leading bit and the guard bits keep the rounding exact.
    const std::uint64_t subtrahend_low = y_low + (sticky ? 1 : 0);
    const std::uint64_t borrow_in = subtrahend_low < y_low ? 1 : 0;
    const std::uint64_t borrow = low < subtrahend_low ? 1 : 0;
    low -= subtrahend_low;
    high -= y_high + borrow_in + borrow;
    if (high == 0 && low == 0) return Zero(false);  // x - x is +0
    const int shift = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(low);
    if (shift >= 64) {
      high = low << (shift - 64);
      low = 0;
    } else if (shift > 0) {
      high = (high << shift) | (low >> (64 - shift));
      low <<= shift;
    }
    exponent -= shift;
  }
  return Round(x.negative, exponent, high, low, sticky);
}

Float80 operator*(Float80 a, Float80 b) {
  const bool negative = a.IsNegative() != b.IsNegative();
  if (a.IsNaN() || b.IsNaN()) return Float80::NaN();
  if (a.IsInf() || b.IsInf()) {
    return a.IsZero() || b.IsZero() ? Float80::NaN() : Float80::Infinity(negative);
  }
  if (a.IsZero() || b.IsZero()) return Zero(negative);

  const Unpacked x = Unpack(a);
  const Unpacked y = Unpack(b);
  Wide product = MultiplyWide(x.significand, y.significand);
  // The product of two significands lies in [2^126, 2^128).
  int exponent = x.exponent + y.exponent;
  if ((product.high & Float80::kIntegerBit) != 0) {
    ++exponent;
  } else {
    product.high = (product.high << 1) | (product.low >> 63);
    product.low <<= 1;
  }
  return Round(negative, exponent, product.high, product.low, false);
}

Float80 operator/(Float80 a, Float80 b) {
  const bool negative = a.IsNegative() != b.IsNegative();
  if (a.IsNaN() || b.IsNaN()) return Float80::NaN();
  if (a.IsInf()) return b.IsInf() ? Float80::NaN() : Float80::Infinity(negative);
  if (b.IsInf()) return Zero(negative);
  if (b.IsZero()) return a.IsZero() ? Float80::NaN() : Float80::Infinity(negative);
  if (a.IsZero()) return Zero(negative);

  const Unpacked x = Unpack(a);
  const Unpacked y = Unpack(b);
  // The dividend is placed so that the quotient has its top bit at 63.
  std::uint64_t high = x.significand;
  std::uint64_t low = 0;
  int exponent = x.exponent - y.exponent;
  if (x.significand >= y.significand) {
    low = high << 63;
    high >>= 1;
  } else {
    --exponent;
  }
  std::uint64_t remainder = 0;
  const std::uint64_t quotient = DivideWide(high, low, y.significand, remainder);
  const std::uint64_t fraction = DivideWide(remainder, 0, y.significand, remainder);
  return Round(negative, exponent, quotient, fraction, remainder != 0);
}

Float80 Sqrt(Float80 x) {
  if (x.IsNaN()) return Float80::NaN();
  if (x.IsZero()) return x;
  if (x.IsNegative()) return Float80::NaN();
  if (x.IsInf()) return x;

  const Unpacked u = Unpack(x);
  // n = the significand times 2^64 or 2^63, whichever leaves an even power
  // of two beside it; its root lies in [2^63, 2^64).
  const bool odd = (u.exponent & 1) != 0;
  const std::uint64_t n_high = odd ? u.significand : u.significand >> 1;
  const std::uint64_t n_low = odd ? 0 : u.significand << 63;

  // An estimate from the double's square root, within a few thousand units,
  // then one Newton step in integers, then the last unit by exact squares.
  const double estimate =
      std::sqrt(std::ldexp(static_cast<double>(n_high), 64) + static_cast<double>(n_low));
  constexpr double kTwoTo64 = 18446744073709551616.0;
  std::uint64_t root =
      estimate >= kTwoTo64 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(estimate);
  if (root < Float80::kIntegerBit) root = Float80::kIntegerBit;
  const auto compare_square = [&](std::uint64_t r, Wide& difference) {
    // Sets |n - r^2| and tells whether r^2 > n.
    const Wide square = MultiplyWide(r, r);
    const bool above =
        square.high > n_high || (square.high == n_high && square.low > n_low);
    const Wide& big = above ? square : Wide{n_high, n_low};
    const Wide& small = above ? Wide{n_high, n_low} : square;
    difference = {big.high - small.high - (big.low < small.low ? 1 : 0),
                  big.low - small.low};
    return above;
  };
  Wide difference;
  const bool above = compare_square(root, difference);
  if (difference.high < root) {
    // root -/+ difference / (2 root), rounded toward root.
    std::uint64_t unused = 0;
    const std::uint64_t step =
        DivideWide(difference.high, difference.low, root, unused) / 2;
    if (above) {
      root -= step;
    } else {
      root = step > ~root ? ~std::uint64_t{0} : root + step;
    }
  }
  while (root > Float80::kIntegerBit && compare_square(root, difference)) --root;
  // Now root^2 <= n; n - root^2 > 2 root means that root + 1 still fits.
  bool remainder_above_root = false;
  for (;;) {
    compare_square(root, difference);
    const bool beyond_twice =
        difference.high > 1 || (difference.high == 1 && (root >> 63) == 0) ||
        (difference.high == (root >> 63) && difference.low > (root << 1));
    if (!beyond_twice || root == ~std::uint64_t{0}) {
      // difference = n - root^2 <= 2 root: the fraction of the root lies
      // below one half exactly when the difference is at most root.
      remainder_above_root = difference.high != 0 || difference.low > root;
      break;
    }
    ++root;
  }
  const int exponent = odd ? (u.exponent - 1) / 2 : u.exponent / 2;
  return Round(false, exponent, root, remainder_above_root ? Float80::kIntegerBit : 0,
               difference.high != 0 || difference.low != 0);
}

Float80 PowerOfTenFloat80(int k) {
  constexpr int kLastExactPower = 27;
  static constexpr std::array<std::uint64_t, kLastExactPower + 1> kPowersOfFive = [] {
    std::array<std::uint64_t, kLastExactPower + 1> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
      p = power;
      power *= 5;
    }
    return powers;
  }();
  if (k <= kLastExactPower) {
    return Exact(false, 63 + k, kPowersOfFive[static_cast<std::size_t>(k)]);
  }

  // 5^k exactly, in 64-bit limbs, least significant first: 5^4932 has
  // 11452 bits.
  constexpr int kLimbs = 180;
  std::array<std::uint64_t, kLimbs> limbs{};
  limbs[0] = 1;
  int used = 1;
  for (int remaining = k; remaining > 0; remaining -= kLastExactPower) {
    const std::uint64_t factor =
        kPowersOfFive[static_cast<std::size_t>(std::min(remaining, kLastExactPower))];
    std::uint64_t carry = 0;
    for (int i = 0; i < used; ++i) {
      const Wide product = MultiplyWide(limbs[static_cast<std::size_t>(i)], factor);
      limbs[static_cast<std::size_t>(i)] = product.low + carry;
      carry = product.high + (limbs[static_cast<std::size_t>(i)] < carry ? 1 : 0);
    }
    if (carry != 0) limbs[static_cast<std::size_t>(used++)] = carry;
  }
  // The top 128 bits, normalised, and whether anything below them is set.
  const std::uint64_t top = limbs[static_cast<std::size_t>(used - 1)];
  const int shift = std::countl_zero(top);
  const auto limb = [&](int i) {
    return i >= 0 ? limbs[static_cast<std::size_t>(i)] : 0;
  };
  const auto shifted = [&](int i) {
    return shift == 0 ? limb(i) : (limb(i) << shift) | (limb(i - 1) >> (64 - shift));
  };
  const std::uint64_t high = shifted(used - 1);
  const std::uint64_t low = shifted(used - 2);
  bool sticky = (limb(used - 3) << shift) != 0;
  for (int i = 0; i < used - 3 && !sticky; ++i) sticky = limb(i) != 0;
  const int bits = 64 * used - shift;
  return Round(false, bits - 1 + k, high, low, sticky);
}

}  // namespace descent::extended
