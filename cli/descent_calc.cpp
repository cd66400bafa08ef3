// descent-calc: the descent calculation for scripts and batch planning.
//
//   descent-calc [--json] START END VERTICAL INDICATED
//   descent-calc --batch < lines
//
// Exit status: 0 success, 1 a failed calculation (or an output error),
// 2 wrong usage.

#include <charconv>
#include <cstdint>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decimal_separator.h"
#include "descent_calculation.h"
#include "failures.h"
#include "locale_decimal_separator.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "Usage: descent-calc [OPTION]... START END VERTICAL INDICATED\n"
    "  or:  descent-calc --batch [OPTION]...\n"
    "Plans an aircraft's descent from the level where it begins (START, m) to\n"
    "the level where it ends (END, m) at a vertical speed (VERTICAL, m/s) and\n"
    "an indicated airspeed (INDICATED, km/h), and prints the descent time and\n"
    "the horizontal distance.\n"
    "\n"
    "Options:\n"
    "  --json                   print one JSON object: MeanTrueAirspeed, Minutes,\n"
    "                           Seconds and DistanceKm, or error and message\n"
    "  --batch                  read one calculation per line from standard input\n"
    "                           (START, END, VERTICAL and INDICATED separated by\n"
    "                           TAB) and write one line for each: ok, the mean\n"
    "                           true airspeed, minutes, seconds and km, or the\n"
    "                           failure's class and its message, separated by TAB;\n"
    "                           a message's control characters are written as\n"
    "                           \\xHH and a backslash as \\\\\n"
    "  --decimal-separator C    read and write decimal fractions with C instead\n"
    "                           of the locale's separator; C is one character,\n"
    "                           not a digit, +, -, E, e, $, a blank or a control\n"
    "                           character\n"
    "  --help                   show this help and exit\n"
    "  --version                show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when the calculation fails or the output cannot\n"
    "be written, 2 on wrong usage. In --batch mode a line that fails is reported\n"
    "on its own output line and does not change the exit status.\n";

struct Options {
  bool json = false;
  bool batch = false;
  descent::DecimalSeparator separator;
  std::vector<std::string_view> fields;
};

// Flushes standard output; false, with a message, when what was written
// could not all be written (a full disk, a closed pipe).
bool FlushOutput() {
  std::cout.flush();
  if (std::cout) return true;
  std::cerr << "descent-calc: cannot write the output\n";
  return false;
}

int UsageError(std::string_view what) {
  std::cerr << "descent-calc: " << what << "\n"
            << "Try 'descent-calc --help' for more information.\n";
  return kExitUsage;
}

// Shows the report's carriage returns as line breaks.
std::string ForTerminal(std::string report) {
  for (char& c : report) {
    if (c == '\r') c = '\n';
  }
  return report;
}

int CalculateOne(const Options& options) {
  const descent::DescentOutcome outcome = descent::CalculateDescentOutcome(
      options.fields[0], options.fields[1], options.fields[2], options.fields[3],
      options.separator);
  if (options.json) {
    nlohmann::ordered_json object;
    if (outcome.failure == descent::Failure::kNone) {
      object["MeanTrueAirspeed"] = outcome.result.MeanTrueAirspeed;
      object["Minutes"] = outcome.result.Minutes;
      object["Seconds"] = outcome.result.Seconds;
      object["DistanceKm"] = outcome.result.DistanceKm;
    } else {
      object["error"] = descent::FailureClassName(outcome.failure);
      object["message"] = descent::FailureMessage(outcome.failure, outcome.failed_text);
    }
    // Messages quote what the user typed: bytes that are not UTF-8 are
    // replaced so that the output stays valid JSON.
    std::cout << object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
              << '\n';
  } else if (outcome.failure == descent::Failure::kNone) {
    std::cout << ForTerminal(
                     descent::DescentReportText(outcome.result, options.separator))
              << '\n';
  } else {
    std::cerr << descent::ErrorReportText(
                     descent::FailureMessage(outcome.failure, outcome.failed_text))
              << '\n';
  }
  if (!FlushOutput()) return kExitFailure;
  return outcome.failure == descent::Failure::kNone ? kExitSuccess : kExitFailure;
}

void AppendInteger(std::string& out, std::int64_t value) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Appends a failure's message with its control characters (below 0x20, and
// 0x7F) written as \xHH and a backslash as \\, so that a CR or NUL that a
// quoted field holds cannot split or cut the output line. The escape is
// undone by reading \\ as \ and \xHH as the byte HH.
void AppendEscaped(std::string& out, std::string_view message) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::size_t plain = 0;  // the start of the run of bytes kept as they are
  for (std::size_t i = 0; i < message.size(); ++i) {
    const auto byte = static_cast<unsigned char>(message[i]);
    if (byte >= 0x20 && byte != 0x7F && byte != '\\') continue;
    out += message.substr(plain, i - plain);
    if (byte == '\\') {
      out += "\\\\";
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
    plain = i + 1;
  }
  out += message.substr(plain);
}

// One output line, without its line feed, for one input line.
void AppendBatchLine(std::string& out, std::string_view line, std::uint64_t line_number,
                     descent::DecimalSeparator separator) {
  std::string_view fields[4];
  std::size_t count = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    if (count < 4) fields[count] = line.substr(start, tab - start);
    ++count;
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  if (count != 4) {
    out += "error\tline ";
    AppendInteger(out, static_cast<std::int64_t>(line_number));
    out += ": expected 4 TAB-separated fields, found ";
    AppendInteger(out, static_cast<std::int64_t>(count));
    return;
  }
  const descent::DescentOutcome outcome = descent::CalculateDescentOutcome(
      fields[0], fields[1], fields[2], fields[3], separator);
  if (outcome.failure != descent::Failure::kNone) {
    out += descent::FailureClassName(outcome.failure);
    out += '\t';
    AppendEscaped(out, descent::FailureMessage(outcome.failure, outcome.failed_text));
    return;
  }
  out += "ok";
  for (std::int64_t value : {outcome.result.MeanTrueAirspeed, outcome.result.Minutes,
                             outcome.result.Seconds, outcome.result.DistanceKm}) {
    out += '\t';
    AppendInteger(out, value);
  }
}

// Reads and calculates line by line; the memory it takes is bounded by the
// longest input line and the output buffer. Stops at the first write error.
int RunBatch(descent::DecimalSeparator separator) {
  std::string line;
  std::string out;
  constexpr std::size_t kFlushAt = 1 << 16;
  out.reserve(kFlushAt + 256);
  std::uint64_t line_number = 0;
  while (std::getline(std::cin, line)) {
    ++line_number;
    std::string_view text = line;
    // A line from a file with CRLF line ends ends in its CR.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    AppendBatchLine(out, text, line_number, separator);
    out += '\n';
    if (out.size() >= kFlushAt) {
      std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
      out.clear();
      if (!FlushOutput()) return kExitFailure;
    }
  }
  std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
  return FlushOutput() ? kExitSuccess : kExitFailure;
}

}  // namespace

#ifdef _WIN32
// Windows starts at wmain (windows_console.cpp), which passes the arguments on
// as UTF-8.
int RunDescentCalc(int argc, char** argv) {
#else
int main(int argc, char** argv) {
#endif
  std::ios::sync_with_stdio(false);

  Options options;
  options.separator = descent_calc::LocaleDecimalSeparator();
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Only arguments that begin with "--" are options, so that a negative
    // speed such as -10 is taken as a field.
    if (options_ended || !arg.starts_with("--")) {
      options.fields.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "--help") {
      std::cout << kUsage;
      return FlushOutput() ? kExitSuccess : kExitFailure;
    } else if (arg == "--version") {
      std::cout << "descent-calc " DESCENT_VERSION "\n";
      return FlushOutput() ? kExitSuccess : kExitFailure;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--batch") {
      options.batch = true;
    } else if (arg == "--decimal-separator" || arg.starts_with("--decimal-separator=")) {
      std::string_view separator;
      if (arg == "--decimal-separator") {
        if (++i == argc) return UsageError("--decimal-separator needs a character");
        separator = argv[i];
      } else {
        separator = arg.substr(arg.find('=') + 1);
      }
      const std::optional<descent::DecimalSeparator> chosen =
          descent::DecimalSeparator::FromText(separator);
      if (!chosen) return UsageError(descent::kDecimalSeparatorRule);
      options.separator = *chosen;
    } else {
      return UsageError("unknown option '" + std::string(arg) + "'");
    }
  }

  if (options.batch) {
    if (options.json) return UsageError("--json does not go with --batch");
    if (!options.fields.empty()) return UsageError("--batch takes no fields");
    return RunBatch(options.separator);
  }
  if (options.fields.size() != 4) {
    return UsageError("expected 4 fields: START END VERTICAL INDICATED, got " +
                      std::to_string(options.fields.size()));
  }
  return CalculateOne(options);
}
