// ReadLevel on any text: a value or one of its two failures, and a value
// that does not change when blanks are added around its text.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "field_reading.h"
#include "fuzz_support.h"

using namespace descent;
using namespace descent::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const DecimalSeparator separator = ChooseSeparator(data, size);
  const std::string text(reinterpret_cast<const char*>(data), size);

  double level = 0;
  const Failure failure = TryReadLevel(text, separator, level);
  if (failure != Failure::kNone) {
    Check(failure == Failure::kInvalidFloat || failure == Failure::kOverflow,
          "a level fails only as a convert error or an overflow");
    CheckThrows([&] { ReadLevel(text, separator); }, failure, text);
    return 0;
  }
  Check(std::isfinite(level), "a level read is finite");
  Check(ReadLevel(text, separator) == level, "the throwing form reads the same value");

  double again = 0;
  Check(TryReadLevel("  " + text + " ", separator, again) == Failure::kNone,
        "blanks around a level are accepted");
  Check(std::memcmp(&again, &level, sizeof level) == 0,
        "blanks around a level do not change its value");
  return 0;
}
