/*
 * Checks that a DecimalSeparator built by FromText is the one ReadLevel reads and
 * AppendGeneralNumber writes, for the point, the comma and two multi-byte characters. It also
 * checks that the same level text fails as a convert error under another separator. FromText must
 * refuse every text that is not exactly one valid character or that could itself be part of a
 * number, so no separator can make a number ambiguous.
 */
#include "decimal_separator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "descent_calculation.h"
#include "field_reading.h"
#include "general_format.h"
#include "test_support.h"

namespace descent {
namespace {

using testing::FailureOf;
using testing::Separator;

// One accepted separator and two texts built on it. The level text must read as 1500. The second
// is the form the report gives 1666666666666666, which at 16 digits passes 10^15 and so is written
// with 15 significant digits and an exponent.
struct SeparatorCase {
  std::string_view separator;
  std::string level_text;      // "1<separator>5E3"
  std::string written_number;  // 1666666666666666 in the report's format
};

TEST(DecimalSeparator, ReadsAndWritesWithTheSeparatorItIsGiven) {
  const SeparatorCase kCases[] = {
      {".", "1.5E3", "1.66666666666667E15"},
      {",", "1,5E3", "1,66666666666667E15"},
      {"\xD9\xAB",
       "1\xD9\xAB"
       "5E3",
       "1\xD9\xAB"
       "66666666666667E15"},  // U+066B
      {"\xE2\x80\xA4",
       "1\xE2\x80\xA4"
       "5E3",
       "1\xE2\x80\xA4"
       "66666666666667E15"},
  };
  for (const SeparatorCase& c : kCases) {
    SCOPED_TRACE(c.separator);
    const std::optional<DecimalSeparator> separator =
        DecimalSeparator::FromText(c.separator);
    ASSERT_TRUE(separator.has_value());
    EXPECT_EQ(separator->Text(), c.separator);
    EXPECT_EQ(ReadLevel(c.level_text, *separator), 1500);
    std::string out;
    AppendGeneralNumber(out, 1666666666666666, *separator);
    EXPECT_EQ(out, c.written_number);
    // The same text under another separator is not a number.
    const DecimalSeparator other =
        c.separator == "," ? DecimalSeparator() : Separator(",");
    // The other separator is the point for the comma case and the comma for the rest; the message
    // quotes the level text as it was given.
    EXPECT_EQ(
        FailureOf([&] { ReadLevel(c.level_text, other); }),
        "EConvertError: '" + c.level_text + "' is not a valid floating point value");
  }
}

TEST(DecimalSeparator, RefusesWhatIsNotOneCharacterOrBelongsToNumbers) {
  const struct {
    std::string_view text;
    const char* why;
  } kRefused[] = {
      {"", "nothing"},
      {"..", "two characters"},
      {"\xC3", "half of a two-byte character"},
      {"\xC0\xAE", "an overlong \".\""},
      {"\xED\xA0\x80", "a UTF-16 surrogate"},
      {"\xF4\x90\x80\x80", "past U+10FFFF"},
      {"0", "a digit"},
      {"9", "a digit"},
      {"+", "a sign"},
      {"-", "a sign"},
      {"E", "the exponent's letter: 1E5 would read as 1.5"},
      {"e", "the exponent's letter"},
      {"$", "the hexadecimal prefix"},
      {" ", "the blank that may stand around a number"},
      {"\t", "a control character"},
      {std::string_view("\0", 1), "NUL"},
      {"\x7F", "DEL"},
      {"\xC2\x85", "a C1 control character (U+0085)"},
  };
  // Each text must yield no separator; the reason is traced when one gets through.
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(DecimalSeparator::FromText(c.text).has_value());
  }
}

}  // namespace
}  // namespace descent
