// ReadSpeed on any text: a value or a convert error, and a value that reads
// back the same from its decimal digits.
#include <cstdint>
#include <string>

#include "field_reading.h"
#include "fuzz_support.h"

using namespace descent;
using namespace descent::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::int32_t speed = 0;
  const Failure failure = TryReadSpeed(text, speed);
  if (failure != Failure::kNone) {
    Check(failure == Failure::kInvalidInteger, "a speed fails only as a convert error");
    CheckThrows([&] { ReadSpeed(text); }, failure, text);
    return 0;
  }
  Check(ReadSpeed(text) == speed, "the throwing form reads the same value");

  std::int32_t again = 0;
  Check(TryReadSpeed(std::to_string(speed), again) == Failure::kNone,
        "a speed's decimal form reads");
  Check(again == speed, "a speed's decimal form reads to the same value");
  return 0;
}
