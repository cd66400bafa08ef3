// The failures of a calculation: a small family of exception classes, and the
// non-throwing form of the same failures that the fast paths pass around.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace descent {

// The base of every failure. Message() is the message shown to the user,
// whole: a message quotes user text, which may hold NUL bytes that what(),
// a C string, cuts it at. Some C++ libraries (LLVM's libc++) keep no more of
// a runtime_error's message than what() shows, so a message that holds a
// NUL byte is kept whole beside it, shared so that copying a failure cannot
// throw.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message)
      : std::runtime_error(message),
        whole_(message.find('\0') == std::string::npos
                   ? nullptr
                   : std::make_shared<const std::string>(message)) {}
  explicit Exception(const char* message) : Exception(std::string(message)) {}

  std::string_view Message() const noexcept {
    return whole_ ? std::string_view(*whole_) : std::string_view(what());
  }

 private:
  std::shared_ptr<const std::string> whole_;
};

// A field's text is not a number of the kind the field needs.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A failure reported by the floating-point unit.
class EExternal : public Exception {
 public:
  using Exception::Exception;
};

// A floating-point operation without a usable result.
class EMathError : public EExternal {
 public:
  using EExternal::EExternal;
};

// A non-zero value divided by zero.
class EZeroDivide : public EMathError {
 public:
  using EMathError::EMathError;
};

// An operation without a real result: zero by zero, the square root of a
// negative number, or rounding a value outside the signed 64-bit range.
class EInvalidOp : public EMathError {
 public:
  using EMathError::EMathError;
};

// A value too large for a double where one is held as a double.
class EOverflow : public EMathError {
 public:
  using EMathError::EMathError;
};

// The same failures as plain values, for paths that must not pay for an
// exception on every bad input (the command-line tool's batch mode).
enum class Failure {
  kNone,
  kInvalidFloat,    // EConvertError, quoting a level's text
  kInvalidInteger,  // EConvertError, quoting a speed's text
  kZeroDivide,      // EZeroDivide
  kInvalidOp,       // EInvalidOp
  kOverflow,        // EOverflow
};

// The class name of a failure, e.g. "EConvertError"; "" for kNone.
std::string_view FailureClassName(Failure failure);

// The message of a failure. `text` is the field text that a convert error
// quotes; the other failures ignore it.
//   FailureMessage(Failure::kInvalidFloat, "abc")
//       -> "'abc' is not a valid floating point value"
//   FailureMessage(Failure::kInvalidInteger, "")
//       -> "'' is not a valid integer value"
//   FailureMessage(Failure::kZeroDivide, "") -> "Floating point division by zero"
//   FailureMessage(Failure::kInvalidOp, "") -> "Invalid floating point operation"
//   FailureMessage(Failure::kOverflow, "") -> "Floating point overflow"
std::string FailureMessage(Failure failure, std::string_view text);

// Throws the exception class of `failure` with its message. Must not be
// called with kNone.
// Inline, so that the throw happens in the caller's own frame: one frame
// less for every unwinding to walk.
[[noreturn]] inline void Raise(Failure failure, std::string_view text) {
  // Each message is built inside its throw expression: a named string alive
  // across the throw would add a cleanup step to every unwinding.
  switch (failure) {
    case Failure::kInvalidFloat:
    case Failure::kInvalidInteger:
      throw EConvertError(FailureMessage(failure, text));
    case Failure::kZeroDivide:
      throw EZeroDivide(FailureMessage(failure, text));
    case Failure::kInvalidOp:
      throw EInvalidOp(FailureMessage(failure, text));
    case Failure::kOverflow:
      throw EOverflow(FailureMessage(failure, text));
    case Failure::kNone:
      break;
  }
  throw Exception(FailureMessage(failure, text));
}

// The text an error report shows for a failure's message: the message with a
// full stop appended when it is not empty and its last character sorts after
// "." (every message above ends in a letter, so each gets one).
//   ErrorReportText("Floating point overflow") -> "Floating point overflow."
//   ErrorReportText("Stop.") -> "Stop."
//   ErrorReportText("") -> ""
std::string ErrorReportText(std::string_view message);

}  // namespace descent
