// Checks shared by the fuzz targets. A broken invariant aborts, which
// libFuzzer reports as a finding with the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <typeinfo>

#include "decimal_separator.h"
#include "failures.h"

namespace descent::fuzzing {

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

inline void Check(bool condition, const char* what) {
  if (!condition) Fail(what);
}

// The exception class that each failure must be raised as.
inline bool IsClassOf(const std::exception& e, Failure failure) {
  switch (failure) {
    case Failure::kInvalidFloat:
    case Failure::kInvalidInteger:
      return typeid(e) == typeid(EConvertError);
    case Failure::kZeroDivide:
      return typeid(e) == typeid(EZeroDivide);
    case Failure::kInvalidOp:
      return typeid(e) == typeid(EInvalidOp);
    case Failure::kOverflow:
      return typeid(e) == typeid(EOverflow);
    case Failure::kNone:
      break;
  }
  return false;
}

// Checks that `call` throws exactly the class and message of `failure`.
template <typename Call>
void CheckThrows(Call&& call, Failure failure, std::string_view text) {
  try {
    call();
  } catch (const Exception& e) {
    Check(IsClassOf(e, failure), "the failure has the wrong class");
    Check(e.Message() == FailureMessage(failure, text),
          "the failure has the wrong message");
    return;
  } catch (...) {
    Fail("a failure that is not an Exception");
  }
  Fail("the throwing form succeeded where the other failed");
}

// Takes the first byte of the input as the choice of decimal separator, so
// that every target runs under the point, the comma and a multi-byte one.
inline DecimalSeparator ChooseSeparator(const unsigned char*& data, std::size_t& size) {
  static const DecimalSeparator kSeparators[] = {DecimalSeparator(),
                                                 *DecimalSeparator::FromText(","),
                                                 *DecimalSeparator::FromText("\xD9\xAB")};
  if (size == 0) return {};
  const DecimalSeparator separator = kSeparators[data[0] % 3];
  ++data;
  --size;
  return separator;
}

}  // namespace descent::fuzzing
