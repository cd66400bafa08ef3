/*
 * Checks the descent report text byte for byte, together with the general number format that
 * writes its values. A number with up to fifteen digits prints plainly. A longer one prints as a
 * mantissa rounded to fifteen significant digits, then the given separator, trailing digits and an
 * E exponent. The tests append to existing text, so the output must be added after it and must not
 * replace it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "descent_calculation.h"
#include "general_format.h"
#include "test_support.h"

namespace descent {
namespace {

using testing::Separator;

// The same bytes must come from the four result fields directly and from CalculateDescentReport
// parsing the four strings.
TEST(DescentReportText, JoinsTheTenPiecesByteForByte) {
  const std::string expected =
      "\xD0\x92\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F \xD1\x81\xD0\xBD\xD0\xB8\xD0\xB6\xD0\xB5"
      "\xD0\xBD\xD0\xB8\xD1\x8F  - "  // "Время снижения  - "
      "9"
      " \xD0\xBC\xD0\xB8\xD0\xBD  "  // " мин  "
      "50"
      " \xD1\x81\xD0\xB5\xD0\xBA"  // " сек"
      "\r\r"
      "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB9\xD0\xB4\xD0\xB5\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB9 "
      "\xD0\xBF\xD1\x83\xD1\x82\xD1\x8C \xD1\x81\xD0\xBE\xD1\x81\xD1\x82\xD0\xB0\xD0\xB2"
      "\xD0\xB8\xD1\x82  - "  // "Пройденный путь составит  - "
      "118"
      " \xD0\xBA\xD0\xBC";  // " км"
  EXPECT_EQ(DescentReportText({721, 9, 50, 118}, {}), expected);
  EXPECT_EQ(CalculateDescentReport("10100", "4200", "10", "500", {}), expected);
}

TEST(DescentReportText, WritesNumbersFrom10To15InTheGeneralFormat) {
  // Both the minutes and the distance pass through AppendGeneralNumber. 1234567890123455 rounds
  // its half upward.
  EXPECT_EQ(DescentReportText({1, 1000000000000000, 0, 1234567890123455}, Separator(",")),
            "Время снижения  - 1E15 мин  0 сек\r\r"
            "Пройденный путь составит  - 1,23456789012346E15 км");
}

struct NumberCase {
  std::int64_t value;
  const char* expected;  // with "," as the separator
  const char* why;
};

TEST(AppendGeneralNumber, FifteenSignificantDigits) {
  const NumberCase kCases[] = {
      {0, "0", "zero"},
      {7, "7", "one digit"},
      {-5, "-5", "a negative number"},
      {999999999999999, "999999999999999", "the largest plain number"},
      {1000000000000000, "1E15", "10^15: no separator when no digits are left"},
      {1200000000000000000, "1,2E18", "trailing zeros dropped"},
      {1666666666666666, "1,66666666666667E15", "rounded up"},
      {1234567890123450, "1,23456789012345E15", "the sixteenth digit dropped"},
      {1234567890123455, "1,23456789012346E15", "a half goes up"},
      {1234567890123454, "1,23456789012345E15", "below a half goes down"},
      {9999999999999994, "9,99999999999999E15", "all nines kept"},
      {9999999999999995, "1E16", "the rounding carries into a new digit"},
      {INT64_MAX, "9,22337203685478E18", "the largest"},
      {INT64_MIN, "-9,22337203685478E18", "the smallest"},
  };
  for (const NumberCase& c : kCases) {
    SCOPED_TRACE(c.why);
    // Starting with "x" shows that the number is appended and that existing text is kept.
    std::string out = "x";
    AppendGeneralNumber(out, c.value, Separator(","));
    EXPECT_EQ(out, std::string("x") + c.expected);
  }
}

TEST(AppendGeneralNumber, UsesAMultiByteSeparatorWhole) {
  std::string out;
  // The two-byte separator is inserted whole between the leading digit and the remaining digits.
  AppendGeneralNumber(out, 1500000000000000, Separator("\xD9\xAB"));
  EXPECT_EQ(out,
            "1\xD9\xAB"
            "5E15");
}

}  // namespace
}  // namespace descent
