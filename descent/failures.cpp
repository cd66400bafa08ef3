/*
 * Maps each Failure to an exception class name and to a message, and ends a report with a period.
 * Both lookups return "" for kNone and for any value outside their switch. Only the two conversion
 * failures quote the text that failed.
 */
#include "failures.h"

namespace descent {

std::string_view FailureClassName(Failure failure) {
  switch (failure) {
    case Failure::kNone:
      return "";
    case Failure::kInvalidFloat:
    case Failure::kInvalidInteger:
      // Both conversion failures share one class name, so only their messages tell them apart.
      return "EConvertError";
    case Failure::kZeroDivide:
      return "EZeroDivide";
    case Failure::kInvalidOp:
      return "EInvalidOp";
    case Failure::kOverflow:
      return "EOverflow";
  }
  return "";
}

std::string FailureMessage(Failure failure, std::string_view text) {
  auto quoted = [text](std::string_view tail) {
    std::string message;
    message.reserve(text.size() + tail.size() + 2);
    message += '\'';
    message += text;
    message += '\'';
    message += tail;
    return message;
  };
  switch (failure) {
    case Failure::kNone:
      return "";
    case Failure::kInvalidFloat:
      // For text "12x" this gives "'12x' is not a valid floating point value".
      return quoted(" is not a valid floating point value");
    case Failure::kInvalidInteger:
      return quoted(" is not a valid integer value");
    case Failure::kZeroDivide:
      return "Floating point division by zero";
    case Failure::kInvalidOp:
      return "Invalid floating point operation";
    case Failure::kOverflow:
      return "Floating point overflow";
  }
  return "";
}

// Empty text stays empty. "Floating point overflow" gains a period, while a message ending in ".",
// ",", "!" or a blank is left as it is.
std::string ErrorReportText(std::string_view message) {
  std::string text(message);
  // Compared as an unsigned byte: every byte of a multi-byte UTF-8 character
  // lies above ".", as every non-ASCII letter of the Cyrillic code page does.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
    text += '.';
  }
  return text;
}

}  // namespace descent
