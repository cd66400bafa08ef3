// Helpers shared by the calculation's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "decimal_separator.h"
#include "failures.h"
#include "float80.h"

namespace descent::testing {

// The exact class of a failure, so that a wrong kind cannot pass for the
// right one (an EZeroDivide is also an EMathError and an Exception).
inline std::string ClassName(const std::exception& e) {
  const std::type_info& type = typeid(e);
  if (type == typeid(EConvertError)) return "EConvertError";
  if (type == typeid(EZeroDivide)) return "EZeroDivide";
  if (type == typeid(EInvalidOp)) return "EInvalidOp";
  if (type == typeid(EOverflow)) return "EOverflow";
  if (type == typeid(EMathError)) return "EMathError";
  if (type == typeid(EExternal)) return "EExternal";
  if (type == typeid(Exception)) return "Exception";
  return type.name();
}

// "class: message" of what `call` throws, or "no failure".
template <typename Call>
std::string FailureOf(Call&& call) {
  try {
    call();
  } catch (const Exception& e) {
    return ClassName(e) + ": " + std::string(e.Message());
  } catch (const std::exception& e) {
    return ClassName(e) + " (not a descent::Exception): " + e.what();
  }
  return "no failure";
}

// A long double in hex float and decimal, for failure messages.
inline std::string Describe(long double value) {
  char text[96];
  std::snprintf(text, sizeof text, "%La (%.21Lg)", value, value);
  return text;
}

// A Float80 as its sign and biased exponent and its significand in hex,
// and about what it is as a double, for failure messages.
inline std::string Describe(extended::Float80 value) {
  char text[96];
  std::snprintf(text, sizeof text, "%04X:%016llX (%.17g)", value.SignExponent(),
                static_cast<unsigned long long>(value.Significand()), value.ToDouble());
  return text;
}

// The separator `text`, which a test names knowing it is a valid one.
inline DecimalSeparator Separator(std::string_view text) {
  const std::optional<DecimalSeparator> separator = DecimalSeparator::FromText(text);
  EXPECT_TRUE(separator.has_value()) << "not a separator: " << text;
  return separator.value_or(DecimalSeparator());
}

}  // namespace descent::testing
