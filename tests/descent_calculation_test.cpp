/*
 * Tests the descent calculation through its texts and its numbers, then the extended-precision
 * helpers it rests on. Worked cases compare CalculateDescentOutcome field by field and require
 * CalculateDescentReport not to throw on them. Failure cases require the throwing form's exact
 * class and message, in the order the reading and computing steps run. The extended tests cover
 * half-to-even rounding into 64-bit integers, narrowing to a double at the overflow midpoint, the
 * value of 3.6, and scaling by decimal exponents no int holds.
 */
#include "descent_calculation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "extended.h"
#include "test_support.h"

namespace descent {

// Shows a result in a failed expectation.
void PrintTo(const TDescentResult& r, std::ostream* os) {
  *os << "{" << r.MeanTrueAirspeed << ", " << r.Minutes << ", " << r.Seconds << ", "
      << r.DistanceKm << "}";
}

namespace {

using testing::FailureOf;
using testing::Separator;

// What FailureOf gives for the two arithmetic failures: the class, a colon, and the message
// without the full stop the program adds.
constexpr const char* kZeroDivide = "EZeroDivide: Floating point division by zero";
constexpr const char* kInvalidOp = "EInvalidOp: Invalid floating point operation";

// Four field texts as the window would pass them, with the expected result; why only labels the
// trace.
struct WorkedCase {
  const char* start;
  const char* end;
  const char* vertical;
  const char* indicated;
  TDescentResult expected;
  const char* why;
};

// The fields are read as texts, as the window hands them over, and the
// result compared field by field.
TEST(CalculateDescent, WorkedCalculations) {
  // In the first case the levels give factors 1.673 and 1.21, so at 500 the true airspeeds are
  // 836.5 and 605, and their mean 720.75 rounds to 721. 5900 m at 10 m/s take 590 s, that is 9 min
  // 50 s. 721 km/h times the cosine of arcsin(36/721), over 590/3600 h, rounds to 118 km.
  const WorkedCase kCases[] = {
      {"10100", "4200", "10", "500", {721, 9, 50, 118}, "the first worked example"},
      {"14100", "900", "15", "550", {821, 14, 40, 200}, "highest row to the fallback"},
      {"9600", "3000", "8", "480", {670, 13, 45, 153}, ""},
      {"6000", "1500", "5", "400", {475, 15, 0, 119}, "whole minutes"},
      {"11100", "7800", "12", "520", {840, 4, 35, 64}, ""},
      {"3000", "900", "4", "350", {384, 8, 45, 56}, ""},
      {"13100", "1200", "20", "600", {879, 9, 55, 145}, ""},
      {"8100", "5100", "7", "450", {627, 7, 9, 75}, ""},
      {"4200", "10100", "10", "500", {721, 9, 50, 118}, "a climb shows magnitudes"},
      {"10100", "4200", "-10", "500", {721, 9, 50, 118}, "a negative vertical speed"},
      {"6000", "6000", "5", "400", {520, 0, 0, 0}, "no height to lose"},
      {"11600", "11100", "5", "400", {703, 1, 40, 20}, "the 11600 row"},
      // Halves go to the even neighbour.
      {"14100", "12100", "10", "300", {562, 3, 20, 31}, "mean 562.5 rounds to 562"},
      {"2700", "2400", "8", "400", {451, 0, 38, 5}, "37.5 s rounds to 38"},
      {"14100", "13100", "16", "250", {476, 1, 2, 8}, "62.5 s rounds to 62"},
      {"1000", "281", "2", "400", {418, 6, 0, 42}, "359.5 s rounds to 360"},
      // 71.5 km in exact arithmetic; with the cosine and the hours held as
      // doubles and the products in extended it lies just below the half.
      // Done wholly in doubles it gives 72.
      {"14100", "2100", "28", "400", {609, 7, 9, 71}, "the 71 km case"},
      // The arcsine's limit: 3.6 * vertical against the mean true airspeed.
      {"1500", "1200", "5", "17", {18, 1, 0, 0}, "3.6 * 5 equals the airspeed: cosine 0"},
      {"10100", "4200", "200", "500", {721, 0, 30, 0}, "sine 720/721"},
      {"9223372036854774784",
       "0",
       "1",
       "4",
       {4, 153722867280912913, 4, 4467082958592096},
       "the largest double below 2^63 seconds still rounds"},
  };
  // The trace lists the four texts and the reason, so a failed expectation names its case.
  for (const WorkedCase& c : kCases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.end + " " + c.vertical + " " +
                 c.indicated + ": " + c.why);
    // {} is the default separator, the point; the non-throwing form reports any failure in the
    // outcome instead.
    const DescentOutcome outcome =
        CalculateDescentOutcome(c.start, c.end, c.vertical, c.indicated, {});
    EXPECT_EQ(outcome.failure, Failure::kNone);
    EXPECT_EQ(outcome.result, c.expected);
    // The throwing form agrees with the non-throwing one.
    EXPECT_EQ(FailureOf([&] {
                CalculateDescentReport(c.start, c.end, c.vertical, c.indicated, {});
              }),
              "no failure");
  }
}

struct FailureCase {
  const char* start;
  const char* end;
  const char* vertical;
  const char* indicated;
  std::string failure;
  const char* why;
};

TEST(CalculateDescentReport, FailuresInTheOrderTheStepsRun) {
  // The first step to fail decides the failure. Case six fails because 3.6 * 201 = 723.6 is past
  // the mean 721. In case eight the factors 1.075 and 1.06 give 17.2 and 16.96 at 16, and their
  // mean 17.08 rounds to 17, below 3.6 * 5 = 18, so the sine passes 1.
  const FailureCase kCases[] = {
      {"14100", "14100", "0", "0", kInvalidOp, "the window's initial texts: 0 / 0"},
      {"10100", "4200", "0", "500", kZeroDivide, "vertical 0, levels differ"},
      {"14100", "14100", "0", "500", kInvalidOp, "vertical 0, levels equal"},
      {"10100", "4200", "10", "0", kZeroDivide, "mean true airspeed 0"},
      {"14100", "14100", "0", "0", kInvalidOp,
       "a zero vertical speed fails before a zero airspeed"},
      {"10100", "4200", "201", "500", kInvalidOp, "sine past 1"},
      {"10100", "4200", "-201", "500", kInvalidOp, "sine past -1"},
      {"1500", "1200", "5", "16", kInvalidOp, "3.6 * 5 just above the airspeed"},
      {"1e30", "900", "10", "500", kInvalidOp, "the time cannot be rounded"},
      {"9223372036854775808", "0", "1", "500", kInvalidOp, "2^63 seconds"},
      {"1e18", "0", "1", "2147483647", kInvalidOp, "the distance cannot be rounded"},
      // Reading comes first, in the order start, end, indicated, vertical.
      {"abc", "x", "y", "z", "EConvertError: 'abc' is not a valid floating point value",
       "the start level is read first"},
      {"10100", " bad ", "y", "z",
       "EConvertError: ' bad ' is not a valid floating point value",
       "then the end level, quoted untrimmed"},
      {"10100", "4200", "bad-vertical", "bad-indicated",
       "EConvertError: 'bad-indicated' is not a valid integer value",
       "the indicated airspeed is read before the vertical speed"},
      {"10100", "4200", "10", "", "EConvertError: '' is not a valid integer value",
       "an empty airspeed"},
      {"10100", "4200", "50 ", "500", "EConvertError: '50 ' is not a valid integer value",
       "a trailing blank in a speed"},
      {"1e400", "abc", "y", "z", "EOverflow: Floating point overflow",
       "a level beyond a double, before the next field"},
  };
  for (const FailureCase& c : kCases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.end + " " + c.vertical + " " +
                 c.indicated + ": " + c.why);
    EXPECT_EQ(FailureOf([&] {
                CalculateDescentReport(c.start, c.end, c.vertical, c.indicated, {});
              }),
              c.failure);
  }
}

TEST(CalculateDescent, AFailureLeavesNothingBehind) {
  // Two failing calls in a row must not spoil the next: the first worked result still comes back
  // whole.
  EXPECT_EQ(FailureOf([] { CalculateDescent(10100, 4200, 0, 500); }), kZeroDivide);
  EXPECT_EQ(FailureOf([] { CalculateDescent(1e30, 900, 10, 500); }), kInvalidOp);
  EXPECT_EQ(CalculateDescent(10100, 4200, 10, 500), (TDescentResult{721, 9, 50, 118}));
}

TEST(CalculateDescent, ReportsTheHugeTimesWithTheSeparator) {
  const std::string report =
      CalculateDescentReport("1e17", "0", "1", "500", Separator(","));
  // 1e17 s are 1666666666666666 minutes, past 10^15, so the report writes them with 15 significant
  // digits and the comma.
  EXPECT_EQ(report.substr(0, report.find('\r')),
            "Время снижения  - 1,66666666666667E15 мин  40 сек");
}

using extended::Float80;
using extended::Real;
using extended::ToReal;

struct RoundCase {
  Real value;
  std::int64_t expected;  // when `fails` is false
  bool fails;
  const char* why;
};

TEST(ExtendedArithmetic, RoundsHalvesToEvenWithinTheSigned64BitRange) {
  // Halves go to the even neighbour, and anything that rounds outside the signed 64-bit range
  // fails as kInvalidOp, so 2^63 - 0.5 fails while -2^63 + 0.5 gives INT64_MIN.
  const RoundCase kCases[] = {
      {Real(2.5), 2, false, "half to the even neighbour below"},
      {Real(3.5), 4, false, "half to the even neighbour above"},
      {Real(-2.5), -2, false, "negative half"},
      {Real(0.5), 0, false, "half of one"},
      {ToReal(Float80::FromBits(0x3FFD, ~std::uint64_t{0})), 0, false,
       "just below a half: 0.5 - 2^-65"},
      {ToReal(Float80::FromBits(0x3FFF, 0xC000000000000001u)), 2, false,
       "just above 1.5"},
      {Real(INT64_MAX), INT64_MAX, false, "the largest"},
      {Real(INT64_MIN), INT64_MIN, false, "the smallest"},
      {ToReal(Float80::FromBits(0xC03D, ~std::uint64_t{0})), INT64_MIN, false,
       "-2^63 + 0.5 rounds to the smallest"},
      {ToReal(Float80::FromBits(0x403D, ~std::uint64_t{0})), 0, true,
       "2^63 - 0.5 rounds up to 2^63"},
      {Real(std::uint64_t{1} << 63), 0, true, "2^63"},
      {-Real((std::uint64_t{1} << 63) + 1), 0, true, "one below the smallest"},
      {Real(1e30), 0, true, "far out"},
      {ToReal(Float80::Infinity(false)), 0, true, "infinity"},
  };
  for (const RoundCase& c : kCases) {
    SCOPED_TRACE(testing::Describe(c.value) + ": " + c.why);
    std::int64_t result = 0;
    const Failure failure = extended::RoundHalfEven(c.value, result);
    EXPECT_EQ(failure, c.fails ? Failure::kInvalidOp : Failure::kNone);
    // The result is compared only for the cases that round.
    if (!c.fails) {
      EXPECT_EQ(result, c.expected);
    }
  }
}

TEST(ExtendedArithmetic, HoldsAsADoubleUpToTheOverflowMidpoint) {
  // The midpoint between DBL_MAX and 2^1024, and the value just below it.
  const Real midpoint = ToReal(Float80::FromBits(0x43FE, 0xFFFFFFFFFFFFFC00u));
  // HoldAsDouble rounds to the nearest double: just below the midpoint that is DBL_MAX, while the
  // midpoint itself ties to the even neighbour 2^1024 and so overflows, for either sign.
  const Real below = ToReal(Float80::FromBits(0x43FE, 0xFFFFFFFFFFFFFBFFu));
  double result = 0;
  EXPECT_EQ(extended::HoldAsDouble(below, result), Failure::kNone);
  EXPECT_EQ(result, DBL_MAX);
  EXPECT_EQ(extended::HoldAsDouble(midpoint, result), Failure::kOverflow);
  EXPECT_EQ(extended::HoldAsDouble(-midpoint, result), Failure::kOverflow);
  // 2^-1080 is below half the least denormal.
  EXPECT_EQ(extended::HoldAsDouble(ToReal(Float80::FromBits(0x3BC7, 1ull << 63)), result),
            Failure::kNone);
  // A value far below the least denormal rounds to zero and is not a failure.
  EXPECT_EQ(result, 0.0);
}

TEST(ExtendedArithmetic, ThreePointSixIsTheValueNearestToIt) {
  // The quotient 36 / 10 in Float80 is the reference; the constant must match its exponent and
  // significand bit for bit.
  const Float80 quotient = Float80(36) / Float80(10);
  EXPECT_EQ(extended::kThreePointSix<Float80>.SignExponent(), quotient.SignExponent());
  EXPECT_EQ(extended::kThreePointSix<Float80>.Significand(), quotient.Significand());
#if DESCENT_X87_LONG_DOUBLE
  // Where long double is the x87 format, the constant must also equal the literal 3.6L.
  EXPECT_EQ(extended::kThreePointSix<long double>, 3.6L);
#endif
}

// The decimal exponent comes from a text of any length: a fraction of 2^31
// digits or more gives an exponent that no int holds.
TEST(ExtendedArithmetic, ScalesByAnyDecimalExponent) {
  // 10^27 = 5^27 * 2^27 exactly; 10^4932 is 5^4932 rounded, times 2^4932.
  const Real power27 = ToReal(Float80::FromBits(0x4058, 0xCECB8F27F4200F3Au));
  const Real power4932 = ToReal(Float80::FromBits(0x7FFE, 0xD72CB2A95C7EF6CDu));
  const struct {
    Real value;
    std::int64_t exponent;
    Real expected;  // when `fails` is false
    bool fails;
    const char* why;
  } kCases[] = {
      {Real(1), -(std::int64_t{1} << 31) - 7, Real(0), false, "2^31 + 7 fraction digits"},
      {Real(1), INT64_MIN / 2, Real(0), false, "an exponent no int holds"},
      {Real(1), -4932 - 4932 - 17, Real(0), false,
       "beyond the extended range in several steps"},
      {Real(0), INT64_MAX / 2, Real(0), false, "zero stays zero whatever the exponent"},
      {Real(1), 27, power27, false, "the last exact power"},
      {Real(1), 4932, power4932, false, "the largest finite power"},
      {Real(12), 4932, Real(0), true, "beyond the extended range"},
      {Real(1), INT64_MAX / 2, Real(0), true, "far beyond it"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    Real value = c.value;
    // ScaleByPowerOfTen changes the value in place. An underflow, at any size of exponent, gives
    // zero without failure; only a result past the extended range fails, and it fails as
    // kInvalidFloat.
    const Failure failure = extended::ScaleByPowerOfTen(value, c.exponent);
    EXPECT_EQ(failure, c.fails ? Failure::kInvalidFloat : Failure::kNone);
    if (!c.fails) {
      // Describe shows the value's parts when they differ.
      EXPECT_EQ(value, c.expected) << testing::Describe(value);
    }
  }
}

}  // namespace
}  // namespace descent
