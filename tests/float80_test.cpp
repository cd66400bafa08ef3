/*
 * Checks the wide-integer helpers and the Float80 type by exact bit patterns. Hex renders a value
 * as sign-and-exponent and significand, and FromHex and PowerOfTwo build operands from the same
 * fields, so each expectation is one string comparison that shows both patterns on a mismatch. The
 * multiply and divide helpers are checked in their portable and default forms, and against the
 * compiler's 128-bit type where it exists. The Float80 tests cover rounding to nearest even in
 * each operation, the special values, conversions to and from integers and doubles, and the powers
 * of ten.
 */
#include "float80.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "wide_integer.h"

namespace descent::extended {
namespace {

// The format's bits as "SSSS:MMMMMMMMMMMMMMMM": sign and biased exponent,
// significand. The expected bits below were worked out in exact rational
// arithmetic, apart from this code.
std::string Hex(Float80 x) {
  // Four and sixteen hex digits, the colon and the terminator take 22 bytes.
  char text[24];
  // The significand is printed with its top bit, so 1 shows as 3FFF:8000000000000000.
  std::snprintf(text, sizeof text, "%04X:%016llX", x.SignExponent(),
                static_cast<unsigned long long>(x.Significand()));
  return text;
}

Float80 FromHex(const char* text) {
  unsigned sign_exponent = 0;
  unsigned long long significand = 0;
  // A malformed text records a test failure but still returns a value, built from the fields read
  // so far and zero otherwise.
  EXPECT_EQ(std::sscanf(text, "%4X:%16llX", &sign_exponent, &significand), 2) << text;
  return Float80::FromBits(static_cast<std::uint16_t>(sign_exponent), significand);
}

// 2^k as a value of the format, for k from -16445 to 16383.
Float80 PowerOfTwo(int k) {
  // Below 2^-16382 the value is subnormal: biased exponent 0 and one bit at k + 16445, so k =
  // -16445 sets bit 0 and k = -16383 sets bit 62. The stated range keeps the shift within 0 to 63.
  if (k < -16382) return Float80::FromBits(0, std::uint64_t{1} << (k + 16445));
  // A normal value has its exponent biased by 16383 and only the top bit set; k = 0 gives
  // 3FFF:8000000000000000.
  return Float80::FromBits(static_cast<std::uint16_t>(k + 16383), std::uint64_t{1} << 63);
}

TEST(WideInteger, PortableFormsGiveTheFull128BitResults) {
  constexpr std::uint64_t kMax = ~std::uint64_t{0};
  const struct {
    std::uint64_t a, b;
    // Wide holds the high word first. (2^64 - 1)^2 = 2^128 - 2^65 + 1, whose high word is 2^64 - 2
    // and low word 1, as the first row expects.
    Wide product;
  } kProducts[] = {
      {kMax, kMax, {kMax - 1, 1}},
      {std::uint64_t{1} << 63, 2, {1, 0}},
      {0xFFFFFFFF, 0xFFFFFFFF, {0, 0xFFFFFFFE00000001}},
      {0x123456789ABCDEF0, 0, {0, 0}},
  };
  // Both forms must give the same 128-bit product for each row.
  for (const auto& c : kProducts) {
    EXPECT_EQ(MultiplyWidePortable(c.a, c.b), c.product) << c.a << " * " << c.b;
    EXPECT_EQ(MultiplyWide(c.a, c.b), c.product) << c.a << " * " << c.b;
  }
  // Dividends are high:low with high below the divisor, so each quotient fits 64 bits. In the
  // first row, (2^64 - 2) * 2^64 + 2^64 - 1 = kMax * 2^64 - 1 = kMax * kMax + (kMax - 1), giving
  // quotient kMax and remainder kMax - 1.
  const struct {
    std::uint64_t high, low, divisor, quotient, remainder;
  } kQuotients[] = {
      {kMax - 1, kMax, kMax, kMax, kMax - 1},  // the largest quotient
      {0, 7, 2, 3, 1},                         // a divisor that needs normalising
      {1, 0, std::uint64_t{1} << 63, 2, 0},
      {0x7FFFFFFFFFFFFFFF, 0, 0x8000000000000001, 0xFFFFFFFFFFFFFFFC, 4},
      // The first estimate of a quotient digit is too large.
      {0x100000000, 0, 0x100000001, 0xFFFFFFFF00000000, 0x100000000},
  };
  for (const auto& c : kQuotients) {
    // Reset before each call, so a stale remainder cannot match by chance.
    std::uint64_t remainder = 0;
    EXPECT_EQ(DivideWidePortable(c.high, c.low, c.divisor, remainder), c.quotient);
    EXPECT_EQ(remainder, c.remainder);
    EXPECT_EQ(DivideWide(c.high, c.low, c.divisor, remainder), c.quotient);
    EXPECT_EQ(remainder, c.remainder);
  }
#if DESCENT_HAS_INT128
  // Against the compiler's own 128-bit type, operands of every length.
  std::mt19937_64 random(12);
  // Each operand is shifted right by 0 to 63 bits, so operand lengths from 64 bits down to 1 bit
  // all occur.
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t a = random() >> (random() % 64);
    const std::uint64_t b = random() >> (random() % 64);
    const UInt128 product = static_cast<UInt128>(a) * b;
    ASSERT_EQ(MultiplyWidePortable(a, b), (Wide{static_cast<std::uint64_t>(product >> 64),
                                                static_cast<std::uint64_t>(product)}));
    // A zero b becomes divisor 1, keeping the division defined.
    const std::uint64_t divisor = b == 0 ? 1 : b;
    // Taking high modulo the divisor keeps it below the divisor, so the quotient fits 64 bits, as
    // for the fixed rows.
    const std::uint64_t high = a % divisor;  // below the divisor
    const std::uint64_t low = random();
    const UInt128 dividend = (static_cast<UInt128>(high) << 64) | low;
    std::uint64_t remainder = 0;
    ASSERT_EQ(DivideWidePortable(high, low, divisor, remainder),
              static_cast<std::uint64_t>(dividend / divisor))
        << high << ":" << low << " / " << divisor;
    ASSERT_EQ(remainder, static_cast<std::uint64_t>(dividend % divisor));
  }
#endif
}

enum class Op { kAdd, kSub, kMul, kDiv, kSqrt };

struct RoundingCase {
  Op op;
  Float80 a;
  Float80 b;
  const char* expected;
  const char* why;
};

// Maps a case's operation onto the operator, ignoring b for a root. The final return is reached
// only for a value outside the enum.
Float80 Apply(Op op, Float80 a, Float80 b) {
  switch (op) {
    case Op::kAdd:
      return a + b;
    case Op::kSub:
      return a - b;
    case Op::kMul:
      return a * b;
    case Op::kDiv:
      return a / b;
    case Op::kSqrt:
      return Sqrt(a);
  }
  return Float80::NaN();
}

TEST(Float80, RoundsEachOperationToNearestWithTiesToEven) {
  const Float80 one(1);
  // The largest finite value: biased exponent 7FFE with every significand bit set.
  const Float80 max = FromHex("7FFE:FFFFFFFFFFFFFFFF");
  // With a 64-bit significand the unit of the last place at 1 is 2^-63. So 1 + 2^-64 lies exactly
  // halfway and goes to the even neighbour 1, while 1 + 2^-63 + 2^-64 goes up to the even 1 +
  // 2^-62. The product 253921 * 145295143558111 is 2^65 - 1, which is 65 one bits. Its dropped bit
  // is a tie with an odd kept part, so it rounds to 2^65, exponent 3FFF + 65 = 4040.
  const RoundingCase kCases[] = {
      {Op::kAdd, one, PowerOfTwo(-64), "3FFF:8000000000000000",
       "a tie goes down to even"},
      {Op::kAdd, FromHex("3FFF:8000000000000001"), PowerOfTwo(-64),
       "3FFF:8000000000000002", "1 + 2^-63 + 2^-64: a tie goes up to even"},
      {Op::kAdd, one + PowerOfTwo(-64), PowerOfTwo(-120), "3FFF:8000000000000000",
       "rounded twice: the first rounding lost the bit above the tie"},
      {Op::kAdd, PowerOfTwo(-64), FromHex("3FFF:8000000000000001"),
       "3FFF:8000000000000002", "the same tie, the smaller operand first"},
      {Op::kAdd, one, FromHex("3FBF:8000000000000001"), "3FFF:8000000000000001",
       "just above the tie, the excess wholly below the guard bits"},
      {Op::kSub, one, PowerOfTwo(-65), "3FFF:8000000000000000",
       "1 - 2^-65 is a tie of the finer unit below 1"},
      {Op::kSub, one, FromHex("3FBE:C000000000000000"), "3FFE:FFFFFFFFFFFFFFFF",
       "1 - 3 * 2^-66: beyond the tie"},
      {Op::kSub, one, FromHex("3FBE:8000000000000001"), "3FFE:FFFFFFFFFFFFFFFF",
       "1 - 2^-65 - 2^-128: only the bits below the guard bits leave the tie"},
      {Op::kSub, FromHex("3FFF:8000000000000001"), one, "3FC0:8000000000000000",
       "cancellation leaves one bit, exactly"},
      {Op::kMul, Float80(std::int64_t{253921}), Float80(std::int64_t{145295143558111}),
       "4040:8000000000000000", "2^65 - 1: a tie that carries into the exponent"},
      {Op::kMul, Float80(std::int64_t{253921}), FromHex("7FED:8425296B5BDF0000"),
       "7FFF:8000000000000000", "the same tie at the top of the range overflows"},
      {Op::kMul, max, Float80(2), "7FFF:8000000000000000", "overflow to infinity"},
      {Op::kAdd, max, max, "7FFF:8000000000000000", "overflow to infinity"},
      {Op::kMul, PowerOfTwo(-16382), PowerOfTwo(-63), "0000:0000000000000001",
       "the least subnormal, 2^-16445"},
      {Op::kMul, PowerOfTwo(-16382), PowerOfTwo(-64), "0000:0000000000000000",
       "half the least subnormal is a tie down to zero"},
      {Op::kMul, PowerOfTwo(-16382), FromHex("3FC0:C000000000000000"),
       "0000:0000000000000002", "1.5 times the least subnormal goes up to 2"},
      {Op::kMul, FromHex("0001:C000000000000002"), PowerOfTwo(-2),
       "0000:3000000000000000", "a subnormal tie goes down to even"},
      {Op::kMul, FromHex("0001:C000000000000006"), PowerOfTwo(-2),
       "0000:3000000000000002", "a subnormal tie goes up to even"},
      {Op::kMul, PowerOfTwo(-16382), FromHex("3FFE:FFFFFFFFFFFFFFFE"),
       "0000:7FFFFFFFFFFFFFFF", "the largest subnormal, exactly"},
      {Op::kMul, PowerOfTwo(-16382), FromHex("3FFE:FFFFFFFFFFFFFFFF"),
       "0001:8000000000000000", "a tie above the largest subnormal: the least normal"},
      {Op::kMul, FromHex("0000:7FFFFFFFFFFFFFFF"), FromHex("3FFF:8000000000000001"),
       "0001:8000000000000000", "a subnormal operand, rounded up to the least normal"},
      {Op::kDiv, one, Float80(3), "3FFD:AAAAAAAAAAAAAAAB", "1/3"},
      {Op::kDiv, Float80(36), Float80(10), "4000:E666666666666666", "3.6"},
      {Op::kDiv, Float80(1), Float80(10), "3FFB:CCCCCCCCCCCCCCCD", "0.1"},
      {Op::kDiv, PowerOfTwo(-16382), Float80(3), "0000:2AAAAAAAAAAAAAAB",
       "a subnormal quotient"},
      {Op::kSqrt, Float80(2), {}, "3FFF:B504F333F9DE6484", "the root of 2"},
      {Op::kSqrt,
       Float80(std::int64_t{1} << 62),
       {},
       "401E:8000000000000000",
       "an exact root"},
      {Op::kSqrt,
       FromHex("0000:0000000000000001"),
       {},
       "1FE0:B504F333F9DE6484",
       "the root of the least subnormal"},
      {Op::kSqrt, max, {}, "5FFE:FFFFFFFFFFFFFFFF", "the root of the largest value"},
  };
  for (const RoundingCase& c : kCases) {
    EXPECT_EQ(Hex(Apply(c.op, c.a, c.b)), c.expected) << c.why;
  }
}

TEST(Float80, SpecialValuesFollowTheX87) {
  // A default-constructed Float80 is +0, as the +0 + -0 expectation shows.
  const Float80 zero;
  const Float80 one(1);
  const Float80 inf = Float80::Infinity(false);
  const Float80 nan = Float80::NaN();
  const struct {
    Float80 result;
    const char* expected;
    const char* why;
  } kCases[] = {
      {-zero + -zero, "8000:0000000000000000", "-0 + -0 is -0"},
      {zero + -zero, "0000:0000000000000000", "+0 + -0 is +0"},
      {one - one, "0000:0000000000000000", "x - x is +0"},
      {-one * zero, "8000:0000000000000000", "the sign of a zero product"},
      {-one / inf, "8000:0000000000000000", "the sign of a zero quotient"},
      {one / zero, "7FFF:8000000000000000", "division by zero"},
      {-one / zero, "FFFF:8000000000000000", "division by zero, negative"},
      {inf - inf, "FFFF:C000000000000000", "the default NaN"},
      {zero * inf, "FFFF:C000000000000000", "0 * infinity"},
      {zero / zero, "FFFF:C000000000000000", "0 / 0"},
      {inf / inf, "FFFF:C000000000000000", "infinity / infinity"},
      {Sqrt(-one), "FFFF:C000000000000000", "the root of a negative number"},
      {Sqrt(-zero), "8000:0000000000000000", "the root of -0 is -0"},
      {Sqrt(inf), "7FFF:8000000000000000", "the root of infinity"},
      {nan + one, "FFFF:C000000000000000", "NaN goes through"},
      {Abs(-inf), "7FFF:8000000000000000", "the magnitude"},
  };
  // Each result is compared as bits, so the sign of a zero and the NaN pattern are checked, not
  // just the value.
  for (const auto& c : kCases) EXPECT_EQ(Hex(c.result), c.expected) << c.why;

  // Comparisons: -0 equals +0, NaN is unordered, subnormals below normals.
  EXPECT_TRUE(zero == -zero);
  EXPECT_FALSE(zero < -zero);
  EXPECT_FALSE(nan == nan);
  EXPECT_TRUE(nan != nan);
  EXPECT_FALSE(nan < one || nan > one || nan <= one || nan >= one);
  EXPECT_LT(FromHex("0000:FFFFFFFFFFFFFFFF"), FromHex("0001:8000000000000000"));
  EXPECT_LT(-Float80(2), -one);
  // Minus infinity lies below the most negative finite value, FFFE with every significand bit set.
  EXPECT_LT(-inf, FromHex("FFFE:FFFFFFFFFFFFFFFF"));
  EXPECT_LT(-one, zero);
}

// Integers and doubles convert without rounding. INT64_MAX has 63 significant bits and fits the
// 64-bit significand, and a double's 53 bits leave the low 11 zero, as in 0.1 ending in D000.
// DBL_TRUE_MIN, 2^-1074, is normal here, with biased exponent 16383 - 1074 = 15309 = 3BCD.
TEST(Float80, ConvertsIntegersAndDoublesExactlyAndRoundsBackToDouble) {
  const struct {
    Float80 value;
    const char* expected;
  } kExact[] = {
      {Float80(INT64_MIN), "C03E:8000000000000000"},
      {Float80(INT64_MAX), "403D:FFFFFFFFFFFFFFFE"},
      {Float80(~std::uint64_t{0}), "403E:FFFFFFFFFFFFFFFF"},
      {Float80(-1), "BFFF:8000000000000000"},
      {Float80(0.1), "3FFB:CCCCCCCCCCCCD000"},
      {Float80(-0.0), "8000:0000000000000000"},
      {Float80(DBL_MAX), "43FE:FFFFFFFFFFFFF800"},
      {Float80(DBL_TRUE_MIN), "3BCD:8000000000000000"},
      {Float80(-HUGE_VAL), "FFFF:8000000000000000"},
  };
  for (const auto& c : kExact) EXPECT_EQ(Hex(c.value), c.expected);

  const struct {
    Float80 value;
    double expected;
    const char* why;
  } kToDouble[] = {
      {FromHex("3FFF:8000000000000400"), 1.0, "1 + 2^-53: a tie goes down to even"},
      {FromHex("3FFF:8000000000000C00"), 1 + 0x1p-51, "1 + 3 * 2^-53: up to even"},
      {FromHex("3FFF:8000000000000401"), 1 + 0x1p-52, "just above the tie"},
      {FromHex("43FE:FFFFFFFFFFFFFBFF"), DBL_MAX, "below the overflow midpoint"},
      {FromHex("43FE:FFFFFFFFFFFFFC00"), HUGE_VAL, "the midpoint overflows"},
      {FromHex("3BCC:8000000000000000"), 0.0, "2^-1075: a tie down to zero"},
      {FromHex("3BCC:8000000000000001"), DBL_TRUE_MIN, "just above it"},
      {FromHex("3BCD:C000000000000000"), 2 * DBL_TRUE_MIN, "1.5 units up to 2"},
      {FromHex("3C00:FFFFFFFFFFFFFFFF"), DBL_MIN, "a subnormal that rounds up to normal"},
      {FromHex("8000:0000000000000001"), -0.0, "far below: a signed zero"},
  };
  // Sign bits are compared too, for the -0.0 result of a tiny negative value.
  for (const auto& c : kToDouble) {
    const double result = c.value.ToDouble();
    EXPECT_EQ(result, c.expected) << c.why;
    EXPECT_EQ(std::signbit(result), std::signbit(c.expected)) << c.why;
  }
  // Only NaN-ness is checked, not the double's payload.
  EXPECT_TRUE(std::isnan(Float80::NaN().ToDouble()));
}

// 10^k = 2^k * 5^k, and 5^27 is below 2^64 while 5^28 is not, so 10^27 is the last power held
// exactly in 64 significand bits. Up to there, repeated multiplication by 10 is exact and gives
// the reference.
TEST(Float80, PowersOfTenAreExactTo27AndCorrectlyRoundedAbove) {
  Float80 power(1);
  for (int k = 0; k <= 27; ++k) {
    EXPECT_EQ(Hex(PowerOfTenFloat80(k)), Hex(power)) << "10^" << k;
    power = power * Float80(10);
  }
  // Larger powers are checked against fixed patterns. 4932 is the largest power that stays finite,
  // with biased exponent 7FFE.
  const struct {
    int k;
    const char* expected;
  } kCases[] = {
      {28, "405C:813F3978F8940984"},   {100, "414B:924D692CA61BE758"},
      {1000, "4CF8:F38DB1F9DD3DAC05"}, {4000, "73E6:D1BA8323FE558C61"},
      {4931, "7FFB:AC23C22116CBF8A4"}, {4932, "7FFE:D72CB2A95C7EF6CD"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Hex(PowerOfTenFloat80(c.k)), c.expected);
}

}  // namespace
}  // namespace descent::extended
