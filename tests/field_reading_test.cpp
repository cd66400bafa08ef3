/*
 * Parameterised tests of ReadLevel and ReadSpeed, each case pairing an input text with either the
 * value it must read to or the exact failure text. A call is wrapped in FailureOf, which gives "no
 * failure" when the call succeeds and otherwise the failure as one string, so success and refusal
 * are checked by one comparison. Level cases also carry the decimal separator as text, turned into
 * a DecimalSeparator per case, and successes are compared exactly and by sign bit. Speed cases
 * only flag failure, since the expected message is always built from the input by NotAnInteger.
 */
#include "field_reading.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#include "test_support.h"

namespace descent {
namespace {

using testing::FailureOf;
using testing::Separator;

// The text a refused level gives. The input is quoted unchanged, so blanks and raw bytes stay
// inside the quotes: NotAFloat("- 1") gives "EConvertError: '- 1' is not a valid floating point
// value".
std::string NotAFloat(std::string_view text) {
  return "EConvertError: '" + std::string(text) + "' is not a valid floating point value";
}

// The same form for a refused speed; ReadSpeedTest builds it from the case's own text, so a
// failing speed case needs no message of its own.
std::string NotAnInteger(std::string_view text) {
  return "EConvertError: '" + std::string(text) + "' is not a valid integer value";
}

// The failure for a level that reads within the extended range but whose value exceeds a double,
// as 1e400 does; text beyond the extended range fails with NotAFloat instead.
constexpr const char* kOverflow = "EOverflow: Floating point overflow";

// One level case. It is a success when failure is empty, and then value is the exact double
// expected, sign included.
struct LevelCase {
  std::string text;
  // Every case gives a string literal here, so the view outlives the case.
  std::string_view separator;
  double value;         // when `failure` is empty
  std::string failure;  // "class: message", or empty for a success
  // The label shown by PrintTo and added to each assertion message.
  const char* why;
};

// gtest prints a parameter through this overload. The text is cut to 40 characters because some
// cases hold texts of thousands of characters.
void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << "\"" << c.text.substr(0, 40) << "\" (" << c.why << ")";
}

class ReadLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(ReadLevelTest, ReadsOrFails) {
  const LevelCase& c = GetParam();
  // The separator text may be more than one byte; Separator from the test support makes the
  // DecimalSeparator that ReadLevel takes.
  const DecimalSeparator separator = Separator(c.separator);
  if (c.failure.empty()) {
    double value = 0;
    // ASSERT ends the test on a failure, so the value is never compared after a refused read.
    ASSERT_EQ(FailureOf([&] { value = ReadLevel(c.text, separator); }), "no failure");
    // The comparison is exact equality, so a result one unit of the last place away fails; the
    // DigitByDigit cases depend on this.
    EXPECT_EQ(value, c.value) << testing::Describe(value) << " for " << c.why;
    // Needed because -0.0 == 0.0 holds, so only the sign bit tells the "-0" case from +0.
    EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.why;
  } else {
    // The whole "class: message" text must match, so a wrong failure class or a changed quote of
    // the input both fail.
    EXPECT_EQ(FailureOf([&] { ReadLevel(c.text, separator); }), c.failure) << c.why;
  }
}

// Forms ReadLevel accepts: spaces around the number, one sign, digits with the separator before,
// after or without them, and an exponent whose missing digits count as 0. In these cases, values
// too small for a double read as 0 or the least denormal by rounding, not as failures; 2e-324 lies
// below half of 4.94e-324 and so goes to 0. The mantissa with 4932 zeros reaches 10^4932, near the
// top of the extended range, and still comes back to 0.001.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ReadLevelTest,
    ::testing::Values(
        LevelCase{"10100", ".", 10100, "", "plain digits"},
        LevelCase{"  10100  ", ".", 10100, "", "blanks around the number"},
        LevelCase{"+10100", ".", 10100, "", "a plus sign"},
        LevelCase{"-900", ".", -900, "", "a minus sign"},
        LevelCase{"-0", ".", -0.0, "", "minus zero keeps its sign"},
        LevelCase{"10100.0", ".", 10100, "", "a zero fraction is exact"},
        LevelCase{"1.01E4", ".", 10100, "", "fraction and exponent are exact"},
        LevelCase{"141e2", ".", 14100, "", "a whole number with an exponent"},
        LevelCase{"1e0000000000000000000005", ".", 1e5, "",
                  "leading zeros of an exponent"},
        LevelCase{"5.", ".", 5, "", "no digits after the separator"},
        LevelCase{".5", ".", 0.5, "", "no digits before the separator"},
        LevelCase{".", ".", 0, "", "a separator alone reads as 0"},
        LevelCase{"1E", ".", 1, "", "an exponent without digits is 0"},
        LevelCase{"1e+", ".", 1, "", "a signed exponent without digits is 0"},
        LevelCase{"1e-0", ".", 1, "", "a negative zero exponent"},
        LevelCase{"0.1", ".", 0.1, "",
                  "1 divided by 10 in extended, then held as a double"},
        LevelCase{"1e-400", ".", 0, "", "too small for a double becomes zero"},
        LevelCase{"4.9e-324", ".", 4.9406564584124654e-324, "", "the least denormal"},
        LevelCase{"2e-324", ".", 0, "", "below half the least denormal"},
        LevelCase{"0e4999", ".", 0, "", "zero stays zero whatever its exponent"},
        LevelCase{"1.7976931348623158e308", ".", DBL_MAX, "",
                  "rounds to the largest double without overflowing"},
        LevelCase{"1" + std::string(30, '0') + "e-30", ".", 1, "",
                  "a long mantissa brought back by the exponent"},
        LevelCase{"1" + std::string(4932, '0') + "e-4935", ".", 0.001, "",
                  "10^4932, rounded at each digit, divided by 10^4932 and then 10^3"},
        LevelCase{"0." + std::string(100000, '0') + "1", ".", 0, "",
                  "a fraction far beyond the extended range reads as 0"}));

// Where reading digit by digit in extended precision and then applying the
// power of ten differs from the correctly rounded value. The expected values
// come from an exact model of that algorithm (rationals rounded to 64 bits at
// each step), not from this program.
INSTANTIATE_TEST_SUITE_P(
    DigitByDigit, ReadLevelTest,
    ::testing::Values(
        LevelCase{"2.75932217282822001", ".", 2.7593221728282202, "",
                  "the 18 digits are exact, but their quotient by 10^17 is rounded "
                  "twice, to extended and then to a double, and lands on the double "
                  "above the nearest (2.7593221728282198)"},
        LevelCase{"8420571867325006.5002643", ".", 8420571867325006, "",
                  "the 23 digits lose 4243 units as they are rounded to extended, "
                  "which takes the value from above the half to below it "
                  "(correctly rounded: 8420571867325007)"}));

// Refusals. Text outside the grammar, and values beyond the extended range (1e4999, 5000 nines),
// give NotAFloat; values within the extended range but above the largest double give kOverflow.
// Only the space counts as a blank, so a leading tab and a trailing no-break space both fail. The
// last case adds one digit to the accepted 1.7976931348623158e308. That digit puts it past the
// midpoint between DBL_MAX and 2^1024, so it rounds up and overflows.
INSTANTIATE_TEST_SUITE_P(
    Failures, ReadLevelTest,
    ::testing::Values(
        LevelCase{"", ".", 0, NotAFloat(""), "the empty text"},
        LevelCase{"   ", ".", 0, NotAFloat("   "), "blanks only"},
        LevelCase{"-", ".", 0, NotAFloat("-"), "a sign alone"},
        LevelCase{"- 1", ".", 0, NotAFloat("- 1"), "a blank after the sign"},
        LevelCase{"+-1", ".", 0, NotAFloat("+-1"), "two signs"},
        LevelCase{"1 0", ".", 0, NotAFloat("1 0"), "a blank inside the digits"},
        LevelCase{"1.2.3", ".", 0, NotAFloat("1.2.3"), "two separators"},
        LevelCase{"E5", ".", 0, NotAFloat("E5"), "an exponent without a mantissa"},
        LevelCase{"1e5.5", ".", 0, NotAFloat("1e5.5"), "a fraction in the exponent"},
        LevelCase{"\t1", ".", 0, NotAFloat("\t1"), "a tab is not a blank"},
        LevelCase{"1\xC2\xA0", ".", 0, NotAFloat("1\xC2\xA0"), "nor is a no-break space"},
        LevelCase{"INF", ".", 0, NotAFloat("INF"), "no infinity"},
        LevelCase{"NAN", ".", 0, NotAFloat("NAN"), "no NaN"},
        LevelCase{"0x10", ".", 0, NotAFloat("0x10"), "no hexadecimal levels"},
        LevelCase{"1,5", ".", 0, NotAFloat("1,5"), "a comma under the point"},
        LevelCase{"1E5000", ".", 0, NotAFloat("1E5000"),
                  "a digit left after the exponent reached 500"},
        LevelCase{"1e4999", ".", 0, NotAFloat("1e4999"), "beyond the extended range"},
        LevelCase{std::string(5000, '9'), ".", 0, NotAFloat(std::string(5000, '9')),
                  "a mantissa beyond the extended range"},
        LevelCase{"1e400", ".", 0, kOverflow, "within extended, beyond a double"},
        LevelCase{"-1e400", ".", 0, kOverflow, "the same, negative"},
        LevelCase{"1e4932", ".", 0, kOverflow, "the largest finite power of ten"},
        LevelCase{"1.79769313486231581e308", ".", 0, kOverflow,
                  "past the midpoint between the largest double and 2^1024"}));

// The separator is whatever text the case names. Under a comma a point fails, and a two-byte
// separator must appear whole, so its first byte alone followed by a digit is refused.
INSTANTIATE_TEST_SUITE_P(
    Separators, ReadLevelTest,
    ::testing::Values(
        LevelCase{"10100,0", ",", 10100, "", "a zero fraction after a comma"},
        LevelCase{"1,01E4", ",", 10100, "", "a comma with an exponent"},
        LevelCase{" 10100 ", ",", 10100, "", "blanks under a comma"},
        LevelCase{",", ",", 0, "", "a comma alone"},
        LevelCase{"10100.0", ",", 0, NotAFloat("10100.0"), "a point under a comma"},
        LevelCase{"1\xD9\xAB"
                  "5",
                  "\xD9\xAB", 1.5, "", "a two-byte separator (U+066B)"},
        LevelCase{"1\xD9"
                  "5",
                  "\xD9\xAB", 0,
                  NotAFloat("1\xD9"
                            "5"),
                  "half of a two-byte separator"}));

// One speed case. value counts only when failure is false, and the message for a failure comes
// from text.
struct SpeedCase {
  std::string_view text;
  std::int32_t value;  // when `failure` is false
  bool failure;
  const char* why;
};

// Prints the whole text, since speed texts are short.
void PrintTo(const SpeedCase& c, std::ostream* os) {
  *os << "\"" << c.text << "\" (" << c.why << ")";
}

class ReadSpeedTest : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(ReadSpeedTest, ReadsOrFails) {
  const SpeedCase& c = GetParam();
  if (!c.failure) {
    std::int32_t value = 0;
    ASSERT_EQ(FailureOf([&] { value = ReadSpeed(c.text); }), "no failure") << c.why;
    EXPECT_EQ(value, c.value) << c.why;
  } else {
    // Every failing speed expects the same class and message, with the input quoted as given.
    EXPECT_EQ(FailureOf([&] { ReadSpeed(c.text); }), NotAnInteger(c.text)) << c.why;
  }
}

// Accepted speeds: spaces only before the number, one sign, and either decimal digits or a
// hexadecimal number after $, 0x, 0X, x or X with digits of either case. A hexadecimal number is
// read as a 32-bit pattern, so $FFFFFFFF is -1 and $80000000 is INT32_MIN, and negating INT32_MIN
// wraps back to itself. Leading zeros do not count toward the significant hexadecimal digits, so
// $000000001F4 reads as 500.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ReadSpeedTest,
    ::testing::Values(
        SpeedCase{"500", 500, false, "plain digits"},
        SpeedCase{"  500", 500, false, "leading blanks"},
        SpeedCase{"+500", 500, false, "a plus sign"},
        SpeedCase{"-10", -10, false, "a minus sign"},
        SpeedCase{"007", 7, false, "leading zeros"},
        SpeedCase{"2147483647", 2147483647, false, "the largest"},
        SpeedCase{"-2147483648", INT32_MIN, false, "the smallest"},
        SpeedCase{"00000000000000000000000001", 1, false, "many leading zeros"},
        SpeedCase{"$1F4", 500, false, "$ hexadecimal"},
        SpeedCase{"0x1F4", 500, false, "0x hexadecimal"},
        SpeedCase{"0X1f4", 500, false, "0X with lower-case digits"},
        SpeedCase{"x1F4", 500, false, "x alone as the prefix"},
        SpeedCase{"X1F4", 500, false, "X alone as the prefix"},
        SpeedCase{" -$10", -16, false, "a negated hexadecimal number"},
        SpeedCase{"$FFFFFFFF", -1, false, "the 32-bit pattern is signed"},
        SpeedCase{"$80000000", INT32_MIN, false, "the sign bit alone"},
        SpeedCase{"-$80000000", INT32_MIN, false, "negating the smallest wraps"},
        SpeedCase{"$000000001F4", 500, false, "leading zeros are not significant"}));

// Refusals include trailing spaces, and misplaced or doubled signs. They also include decimal
// values past the signed 32-bit range (2147483648 fails though $80000000 is accepted), fractions
// and exponents, and a prefix without hexadecimal digits. Nine significant hexadecimal digits, a
// tab, and digits outside 0 to 9 are refused too.
INSTANTIATE_TEST_SUITE_P(
    Failures, ReadSpeedTest,
    ::testing::Values(SpeedCase{"", 0, true, "the empty text"},
                      SpeedCase{" ", 0, true, "a blank"},
                      SpeedCase{"50 ", 0, true, "a trailing blank"},
                      SpeedCase{"-", 0, true, "a sign alone"},
                      SpeedCase{"- 5", 0, true, "a blank after the sign"},
                      SpeedCase{"+-5", 0, true, "two signs"},
                      SpeedCase{"5-", 0, true, "a sign after the digits"},
                      SpeedCase{"2147483648", 0, true, "one past the largest"},
                      SpeedCase{"-2147483649", 0, true, "one past the smallest"},
                      SpeedCase{"99999999999999999999999", 0, true, "far past the range"},
                      SpeedCase{"1.0", 0, true, "a fraction"},
                      SpeedCase{"1,0", 0, true, "a fraction after a comma"},
                      SpeedCase{"1e3", 0, true, "an exponent"},
                      SpeedCase{"10.5", 0, true, "a real number"},
                      SpeedCase{"$", 0, true, "a prefix without digits"},
                      SpeedCase{"0x", 0, true, "0x without digits"},
                      SpeedCase{"$G", 0, true, "not a hexadecimal digit"},
                      SpeedCase{"0x-5", 0, true, "a sign after the prefix"},
                      SpeedCase{"$100000000", 0, true,
                                "nine significant hexadecimal digits"},
                      SpeedCase{"\t5", 0, true, "a tab is not a blank"},
                      SpeedCase{"\xD9\xA1", 0, true, "an Arabic-Indic digit"}));

}  // namespace
}  // namespace descent
