// The whole calculation on four texts: a report whose numbers read back to
// the result, or one of the four failures with its exact message. The input
// is split into the four texts at the byte 0x1F (missing texts are empty),
// so the texts themselves may hold tabs, NULs and anything else.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "descent_calculation.h"
#include "fuzz_support.h"

using namespace descent;
using namespace descent::fuzzing;

namespace {

// Reads `expected` at the front of `report` and drops it.
void Expect(std::string_view& report, std::string_view expected) {
  Check(report.substr(0, expected.size()) == expected, "the report's fixed text");
  report.remove_prefix(expected.size());
}

// Takes a number from the front of `report`, up to the next blank, and
// checks that it stands for `value`: its plain digits below 10^15, its 15
// significant digits from there up.
void ExpectNumber(std::string_view& report, std::int64_t value,
                  std::string_view separator) {
  const std::size_t end = report.find(' ');
  Check(end != std::string_view::npos, "a number ends in a blank");
  std::string_view number = report.substr(0, end);
  report.remove_prefix(end);

  Check(value >= 0, "the report's numbers are not negative");
  if (value < 1000000000000000) {
    Check(number == std::to_string(value), "a number below 10^15 is its digits");
    return;
  }
  // d[<separator>digits]E<exponent>, the digits without trailing zeros.
  Check(!number.empty() && number[0] >= '1' && number[0] <= '9', "a leading digit");
  std::string digits(1, number[0]);
  number.remove_prefix(1);
  if (number.substr(0, separator.size()) == separator) {
    number.remove_prefix(separator.size());
    while (!number.empty() && number[0] >= '0' && number[0] <= '9') {
      digits += number[0];
      number.remove_prefix(1);
    }
    Check(digits.size() > 1 && digits.back() != '0',
          "fraction digits without a trailing zero");
  }
  Check(digits.size() <= 15, "at most 15 significant digits");
  Check(!number.empty() && number[0] == 'E', "an exponent");
  number.remove_prefix(1);
  Check(!number.empty() && number.size() <= 2 && number[0] != '0',
        "the exponent's digits");
  int exponent = 0;
  for (char c : number) {
    Check(c >= '0' && c <= '9', "the exponent is digits");
    exponent = exponent * 10 + (c - '0');
  }
  // Integers below 2^64 are exact in the extended format.
  long double written = std::stold(digits);
  for (int i = 0; i < exponent - static_cast<int>(digits.size()) + 1; ++i) written *= 10;
  long double half_unit = 0.5L;
  for (int i = 0; i < exponent - 14; ++i) half_unit *= 10;
  const long double error = std::fabs(written - static_cast<long double>(value));
  Check(error <= half_unit, "the number is rounded to 15 significant digits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const DecimalSeparator separator = ChooseSeparator(data, size);
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view texts[4];
  for (std::string_view& text : texts) {
    const std::size_t cut = input.find('\x1F');
    text = input.substr(0, cut);
    input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
  }

  const DescentOutcome outcome =
      CalculateDescentOutcome(texts[0], texts[1], texts[2], texts[3], separator);
  if (outcome.failure != Failure::kNone) {
    CheckThrows(
        [&] {
          CalculateDescentReport(texts[0], texts[1], texts[2], texts[3], separator);
        },
        outcome.failure, outcome.failed_text);
    return 0;
  }

  const TDescentResult& result = outcome.result;
  Check(result.Seconds >= 0 && result.Seconds <= 59, "seconds from 0 to 59");
  Check(result.Minutes >= 0 && result.DistanceKm >= 0,
        "minutes and distance not negative");

  const std::string report =
      CalculateDescentReport(texts[0], texts[1], texts[2], texts[3], separator);
  std::string_view rest = report;
  Expect(rest, "Время снижения  - ");
  ExpectNumber(rest, result.Minutes, separator.Text());
  Expect(rest, " мин  ");
  ExpectNumber(rest, result.Seconds, separator.Text());
  Expect(rest, " сек\r\rПройденный путь составит  - ");
  ExpectNumber(rest, result.DistanceKm, separator.Text());
  Check(rest == " км", "the report ends in its unit");
  return 0;
}
