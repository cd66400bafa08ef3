// The examples written in the library's headers, checked so they cannot rot.
#include <gtest/gtest.h>

#include <string>

#include "decimal_separator.h"
#include "descent_calculation.h"
#include "failures.h"
#include "field_reading.h"
#include "general_format.h"
#include "level_speed_factor.h"
#include "test_support.h"

namespace descent {
namespace {

using namespace std::string_literals;
using testing::FailureOf;
using testing::Separator;

// FailureMessage quotes its text only in the two conversion messages, and the arithmetic failures
// ignore it.
TEST(HeaderExamples, Failures) {
  EXPECT_EQ(FailureMessage(Failure::kInvalidFloat, "abc"),
            "'abc' is not a valid floating point value");
  EXPECT_EQ(FailureMessage(Failure::kInvalidInteger, ""),
            "'' is not a valid integer value");
  EXPECT_EQ(FailureMessage(Failure::kZeroDivide, ""), "Floating point division by zero");
  EXPECT_EQ(FailureMessage(Failure::kInvalidOp, ""), "Invalid floating point operation");
  EXPECT_EQ(FailureMessage(Failure::kOverflow, ""), "Floating point overflow");
  // A point is added only when the last character sorts after '.', so text already ending in '.'
  // and empty text come back unchanged.
  EXPECT_EQ(ErrorReportText("Floating point overflow"), "Floating point overflow.");
  EXPECT_EQ(ErrorReportText("Stop."), "Stop.");
  EXPECT_EQ(ErrorReportText(""), "");
  // Raise throws the class that the failure names, with its message.
  EXPECT_EQ(FailureOf([] { Raise(Failure::kInvalidInteger, "x"); }),
            "EConvertError: 'x' is not a valid integer value");
  EXPECT_EQ(FailureOf([] { Raise(Failure::kOverflow, "x"); }),
            "EOverflow: Floating point overflow");
}

// The string is built with an explicit length of 3, so the NUL byte counts as part of its content.
TEST(HeaderExamples, AMessageKeepsTheNulBytesItQuotes) {
  const std::string text(
      "1\0"
      "2",
      3);
  // The "s" suffix makes the expected value a std::string that keeps the NUL. The literal is split
  // so that "\0" and "2" are not read as one octal escape.
  EXPECT_EQ(FailureOf([&] { Raise(Failure::kInvalidFloat, text); }),
            "EConvertError: '1\0"
            "2' is not a valid floating point value"s);
}

TEST(HeaderExamples, ErrorReportTextComparesTheLastCharacterWithThePoint) {
  EXPECT_EQ(ErrorReportText("a-"), "a-");  // '-' sorts before '.'
  EXPECT_EQ(ErrorReportText("a/"), "a/.");
  // A multi-byte UTF-8 character ends in a byte of 0x80 or more, and the point is still added, so
  // that byte sorts after '.'.
  EXPECT_EQ(ErrorReportText("значение"), "значение.");
}

TEST(HeaderExamples, DecimalSeparator) {
  EXPECT_EQ(DecimalSeparator().Text(), ".");
  EXPECT_EQ(DecimalSeparator::FromText(",")->Text(), ",");
  EXPECT_EQ(DecimalSeparator::FromText("\u066B")->Text(), "\xD9\xAB");
  // Every rejected input is something other than exactly one character: empty text, two points,
  // the letter E, or a lone non-ASCII byte.
  for (const char* bad : {"", "..", "E", "\xC3"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(DecimalSeparator::FromText(bad).has_value());
  }
}

// Only a level that exactly equals a table row gets that row's factor. Levels between rows, above
// the table or with a fraction all get 1.045.
TEST(HeaderExamples, LevelSpeedFactor) {
  EXPECT_EQ(LevelSpeedFactor(14100), 1.94);
  EXPECT_EQ(LevelSpeedFactor(11600), 1.775);
  EXPECT_EQ(LevelSpeedFactor(900), 1.045);
  EXPECT_EQ(LevelSpeedFactor(10000), 1.045);
  EXPECT_EQ(LevelSpeedFactor(14100.5), 1.045);
}

TEST(HeaderExamples, FieldReading) {
  const DecimalSeparator point;
  EXPECT_EQ(ReadLevel(" 10100 ", point), 10100);
  // ReadLevel trims spaces and accepts an exponent. A trailing E with no digits after it, and a
  // lone point, still read as numbers.
  EXPECT_EQ(ReadLevel("1.01E4", point), 10100);
  EXPECT_EQ(ReadLevel("1E", point), 1);
  EXPECT_EQ(ReadLevel(".", point), 0);
  EXPECT_EQ(ReadLevel("1e-400", point), 0);
  EXPECT_EQ(FailureOf([&] { ReadLevel("-", point); }),
            "EConvertError: '-' is not a valid floating point value");
  // A too-large exponent raises EOverflow rather than a conversion error, while an underflow
  // quietly gives 0.
  EXPECT_EQ(FailureOf([&] { ReadLevel("1e400", point); }),
            "EOverflow: Floating point overflow");
  EXPECT_EQ(ReadSpeed(" 500"), 500);
  // Leading zeros are read as decimal, not octal. Both "$" and "0x" mark hexadecimal.
  EXPECT_EQ(ReadSpeed("007"), 7);
  EXPECT_EQ(ReadSpeed("$1F4"), 500);
  EXPECT_EQ(ReadSpeed("0x1F4"), 500);
  // Hexadecimal wraps to a signed 32-bit value, but 2147483648 in decimal is rejected.
  EXPECT_EQ(ReadSpeed("$FFFFFFFF"), -1);
  EXPECT_EQ(ReadSpeed("-$10"), -16);
  EXPECT_EQ(FailureOf([] { ReadSpeed("2147483648"); }),
            "EConvertError: '2147483648' is not a valid integer value");
}

TEST(HeaderExamples, DescentCalculation) {
  EXPECT_EQ(CalculateDescent(10100, 4200, 10, 500), (TDescentResult{721, 9, 50, 118}));
  EXPECT_EQ(CalculateDescent(6000, 6000, 5, 400), (TDescentResult{520, 0, 0, 0}));
  // A zero third argument divides by zero.
  EXPECT_EQ(FailureOf([] { CalculateDescent(10100, 4200, 0, 500); }),
            "EZeroDivide: Floating point division by zero");
  // The report shows only the last three fields, joined by "\r\r".
  EXPECT_EQ(DescentReportText({721, 9, 50, 118}, {}),
            "Время снижения  - 9 мин  50 сек\r\rПройденный путь составит  - 118 км");
  // Equal levels together with zeros give EInvalidOp, not EZeroDivide.
  EXPECT_EQ(FailureOf([] { CalculateDescentReport("14100", "14100", "0", "0", {}); }),
            "EInvalidOp: Invalid floating point operation");
  // Every field is invalid, but only the first field is named in the error.
  EXPECT_EQ(FailureOf([] { CalculateDescentReport("abc", "x", "y", "z", {}); }),
            "EConvertError: 'abc' is not a valid floating point value");
}

// 10^15 is the first value to need an exponent. Above that, rounding to fifteen digits can carry
// into a new digit, as 9999999999999999 becomes 1E16.
TEST(HeaderExamples, GeneralFormat) {
  for (auto [value, expected] : {std::pair<std::int64_t, const char*>{123, "123"},
                                 {999999999999999, "999999999999999"},
                                 {1000000000000000, "1E15"},
                                 {1666666666666666, "1,66666666666667E15"},
                                 {9999999999999999, "1E16"}}) {
    std::string out;
    AppendGeneralNumber(out, value, Separator(","));
    EXPECT_EQ(out, expected);
  }
}

}  // namespace
}  // namespace descent
