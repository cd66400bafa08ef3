// descent-calc run as a separate process, end to end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "run_program.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#else
#include <process.h>
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using descent::testing::ReadAll;
using Result = descent::testing::RunResult;

// Each test gets its own scratch directory named from the process id and the test name, so
// separate test processes do not share files; TearDown removes it with everything in it.
class DescentCalc : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("descent-calc-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs descent-calc with `args`, `input` on its standard input, and the
  // environment prefix `env` (e.g. "LC_ALL=C").
  Result Calc(std::initializer_list<std::string_view> args, std::string_view input = "",
              std::string_view env = "LC_ALL=C") {
    // DESCENT_CALC names the program that is run; the environment defaults to LC_ALL=C so the
    // point is the separator unless a test sets a locale of its own.
    return descent::testing::RunProgram(dir_, DESCENT_CALC, args, input, env);
  }

  fs::path dir_;
};

// The report for 10100, 4200, 10, 500 as the program prints it: 5900 m at 10 m/s is 590 s, that is
// 9 min 50 s. Each of the report's two breaks appears as a line feed, and one more ends it.
constexpr const char* kFirstReport =
    "Время снижения  - 9 мин  50 сек\n\nПройденный путь составит  - 118 км\n";

TEST_F(DescentCalc, PrintsTheReportWithLineBreaks) {
  const Result run = Calc({"10100", "4200", "10", "500"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kFirstReport);
  EXPECT_EQ(run.err, "");
}

// A leading '-' in a field does not make it an option: the negative vertical speed is read as a
// field and gives the same report as 10.
TEST_F(DescentCalc, TakesANegativeSpeedAsAField) {
  const Result run = Calc({"10100", "4200", "-10", "500"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kFirstReport);
}

TEST_F(DescentCalc, PrintsAFailureWithItsFullStopAndStatus1) {
  struct Case {
    std::initializer_list<std::string_view> args;
    const char* err;
  };
  // One case per failure class, each printed as the message plus a full stop with status 1; in the
  // sixth, '--' ends the options, so '--5' is the start level.
  const Case kCases[] = {
      {{"abc", "4200", "10", "500"}, "'abc' is not a valid floating point value.\n"},
      {{"10100", "4200", "10", ""}, "'' is not a valid integer value.\n"},
      {{"10100", "4200", "0", "500"}, "Floating point division by zero.\n"},
      {{"14100", "14100", "0", "0"}, "Invalid floating point operation.\n"},
      {{"1e400", "0", "1", "1"}, "Floating point overflow.\n"},
      {{"--", "--5", "0", "1", "1"}, "'--5' is not a valid floating point value.\n"},
      // Text beyond ASCII reaches the message whole.
      {{"Эшелон", "4200", "10", "500"},
       "'Эшелон' is not a valid floating point value.\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.err);
    const Result run = Calc(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

TEST_F(DescentCalc, WrongUsageGivesStatus2) {
  // Each run is wrong usage: no fields, three or five, an unknown option, a two-character
  // separator, an option missing its value, --batch with fields, and --batch with --json.
  for (std::initializer_list<std::string_view> args :
       {std::initializer_list<std::string_view>{},
        {"10100", "4200", "10"},
        {"10100", "4200", "10", "500", "1"},
        {"--frobnicate", "10100", "4200", "10", "500"},
        {"--decimal-separator", "ab", "10100", "4200", "10", "500"},
        {"--decimal-separator"},
        {"--batch", "10100"},
        {"--batch", "--json"}}) {
    const Result run = Calc(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Try 'descent-calc --help'"), std::string::npos) << run.err;
  }
}

TEST_F(DescentCalc, HelpAndVersion) {
  const Result help = Calc({"--help"});
  EXPECT_EQ(help.status, 0);
  // rfind from position 0 can only match at the very start, so the help must begin with the usage
  // line.
  EXPECT_EQ(help.out.rfind("Usage: descent-calc ", 0), 0u) << help.out;
  const Result version = Calc({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "descent-calc " DESCENT_VERSION "\n");
}

TEST_F(DescentCalc, Json) {
  Result run = Calc({"--json", "10100", "4200", "10", "500"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(
      run.out,
      "{\"MeanTrueAirspeed\":721,\"Minutes\":9,\"Seconds\":50,\"DistanceKm\":118}\n");
  // The message quotes the text, escaped as JSON.
  run = Calc({"--json", "a\"b\\c\t", "4200", "10", "500"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "{\"error\":\"EConvertError\",\"message\":"
            "\"'a\\\"b\\\\c\\t' is not a valid floating point value\"}\n");
  // Bytes that are not UTF-8 are replaced, so the output stays valid JSON.
  run = Calc({"--json", "\xFF\xFE", "4200", "10", "500"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "{\"error\":\"EConvertError\",\"message\":"
            "\"'\xEF\xBF\xBD\xEF\xBF\xBD' is not a valid floating point value\"}\n");
}

TEST_F(DescentCalc, DecimalSeparatorOption) {
  Result run = Calc({"--decimal-separator", ",", "10100,0", "4200", "10", "500"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kFirstReport);
  // 1e17 m at 1 m/s takes 1e17 s, which is 1666666666666666 min and 40 s; the minutes pass 10^15,
  // so they are written in exponent form with the comma.
  run = Calc({"--decimal-separator=,", "1e17", "0", "1", "500"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "Время снижения  - 1,66666666666667E15 мин  40 сек");
  // Under the comma the point no longer separates digits, so 10100.0 is not a number.
  run = Calc({"--decimal-separator", ",", "10100.0", "4200", "10", "500"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "'10100.0' is not a valid floating point value.\n");
}

TEST_F(DescentCalc, RefusesASeparatorThatBelongsToNumbers) {
  // With "E" as the separator 1E5 would read as 1.5.
  for (const char* separator : {"E", "e", "5", "-", " ", "$", "\t", "", ",,"}) {
    SCOPED_TRACE(separator);
    // Under any of these separators the level 1E5 could be read two ways. Each one is refused with
    // status 2, empty output and a message listing what a separator may not be.
    const Result run = Calc({"--decimal-separator", separator, "1E5", "0", "10", "500"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "descent-calc: the decimal separator must be one character other than a "
              "digit, \"+\", \"-\", \"E\", \"e\", \"$\", the blank or a control "
              "character\nTry 'descent-calc --help' for more information.\n");
  }
}

#ifdef _WIN32
// The user's decimal symbol in the regional settings, changed for as long as
// the object lives.
class UserDecimalSymbol {
 public:
  explicit UserDecimalSymbol(const wchar_t* symbol) {
    // The old symbol is saved first so the destructor can put it back; the buffer holds up to
    // three characters and the terminator.
    saved_ok_ = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_, 4) > 0;
    set_ok_ = SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol) != 0;
  }
  // Puts back only a symbol that was actually saved.
  ~UserDecimalSymbol() {
    if (saved_ok_) SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_);
  }
  UserDecimalSymbol(const UserDecimalSymbol&) = delete;
  UserDecimalSymbol& operator=(const UserDecimalSymbol&) = delete;
  // Both steps must have worked, or the test would run under the user's own setting.
  bool Set() const { return saved_ok_ && set_ok_; }

 private:
  wchar_t saved_[4] = {};
  bool saved_ok_ = false;
  bool set_ok_ = false;
};

TEST_F(DescentCalc, TakesTheSeparatorFromTheRegionalSettings) {
  const UserDecimalSymbol comma(L",");
  ASSERT_TRUE(comma.Set());
  // With a comma as the user's decimal symbol and no option given, the comma reads and the point
  // fails, as with --decimal-separator.
  Result run = Calc({"10100,0", "4200", "10", "500"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kFirstReport);
  run = Calc({"10100.0", "4200", "10", "500"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "'10100.0' is not a valid floating point value.\n");
}
#else
using descent::testing::ShellQuote;

TEST_F(DescentCalc, TakesTheSeparatorFromTheLocale) {
  // A Russian locale of our own, so that the test does not depend on which
  // locales the machine has generated.
  const fs::path locales = dir_ / "locales";
  fs::create_directories(locales);
  // localedef builds the locale under the scratch directory with its output discarded; a nonzero
  // status skips the test instead of failing it.
  const std::string make = "localedef -i ru_RU -f UTF-8 " +
                           ShellQuote((locales / "ru_RU.UTF-8").string()) +
                           " >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0)
    GTEST_SKIP() << "localedef cannot build ru_RU.UTF-8";
  // LOCPATH points the C library at the built locale; LC_ALL and LANG are emptied so that
  // LC_NUMERIC alone decides the numeric settings.
  const std::string env =
      "LC_ALL= LANG= LOCPATH=" + ShellQuote(locales.string()) + " LC_NUMERIC=ru_RU.UTF-8";
  Result run = Calc({"10100,0", "4200", "10", "500"}, "", env);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kFirstReport);
  run = Calc({"10100.0", "4200", "10", "500"}, "", env);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "'10100.0' is not a valid floating point value.\n");
}
#endif

TEST_F(DescentCalc, BatchWritesOneLinePerInputLine) {
  // Fields are split only at tabs and kept untrimmed: on the third line the level with blanks
  // reads, but '500 ' fails. A CRLF end reads like LF. A line with the wrong number of fields
  // reports its line number and field count, and an empty line counts as one field. A last line
  // without a line feed is still computed.
  const Result run = Calc({"--batch"},
                          "10100\t4200\t10\t500\n"
                          "10100\t4200\t0\t500\n"
                          " 10100 \t4200\t10\t500 \n"  // blanks are kept: the speed fails
                          "10100\t4200\t10\n"          // three fields
                          "\n"                         // one empty field
                          "14100\t900\t15\t550\r\n"    // a CRLF line end
                          "a\tb\tc\td\te\n"            // five fields
                          "6000\t6000\t5\t400");       // no final line feed
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "ok\t721\t9\t50\t118\n"
            "EZeroDivide\tFloating point division by zero\n"
            "EConvertError\t'500 ' is not a valid integer value\n"
            "error\tline 4: expected 4 TAB-separated fields, found 3\n"
            "error\tline 5: expected 4 TAB-separated fields, found 1\n"
            "ok\t821\t14\t40\t200\n"
            "error\tline 7: expected 4 TAB-separated fields, found 5\n"
            "ok\t520\t0\t0\t0\n");
}

#ifndef _WIN32
// Output that cannot be written is a failure, found at once: the batch mode
// stops at its first failed write instead of reading the rest of its input
// (here an endless one).
TEST_F(DescentCalc, FailsWhenItCannotWrite) {
  // Every write to /dev/full fails for lack of space, so each output attempt fails.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const fs::path status = dir_ / "status";
  // yes repeats the line without end, and timeout 60 bounds the run. $? after the pipeline is the
  // status timeout passes on; it goes to a file because bash's own status is that of echo.
  const std::string batch = "yes '10100\t4200\t10\t500' | timeout 60 " +
                            ShellQuote(DESCENT_CALC) + " --batch >/dev/full 2>" +
                            ShellQuote((dir_ / "err").string()) + "; echo $? >" +
                            ShellQuote(status.string());
  ASSERT_EQ(std::system(("bash -c " + ShellQuote(batch)).c_str()), 0);
  EXPECT_EQ(ReadAll(status), "1\n");
  EXPECT_EQ(ReadAll(dir_ / "err"), "descent-calc: cannot write the output\n");

  for (const char* args :
       {"10100 4200 10 500", "--json 10100 4200 10 500", "--help", "--version"}) {
    SCOPED_TRACE(args);
    const std::string one =
        ShellQuote(DESCENT_CALC) + " " + args + " >/dev/full 2>/dev/null";
    const int raw = std::system(one.c_str());
    // Each single-run mode must also exit with 1; WIFEXITED rules out a death by signal.
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << raw;
  }
}
#endif

TEST_F(DescentCalc, BatchOfNothingWritesNothing) {
  const Result run = Calc({"--batch"}, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
}

TEST_F(DescentCalc, BatchSurvivesHostileLines) {
  // 10 << 20 is 10485760 nines, a 10 MB level that must fail as a convert error and be quoted
  // whole.
  const std::string huge(10 << 20, '9');
  const std::string input =
      "10\0"
      "100\t4200\t10\t500\n"s         // a NUL inside a level
      "\xFF\xFE\t4200\t10\t500\n"     // bytes that are not UTF-8
      "1\r0\t4200\t10\t500\r\n"       // a CR inside a field
      "\x7F\\x0D\t4200\t10\t500\n" +  // DEL, and what looks like an escape
      huge +
      "\t4200\t10\t500\n"      // a 10 MB level
      "10100\t4200\t10\t500";  // still fine after all that
  const Result run = Calc({"--batch"}, input);
  EXPECT_EQ(run.status, 0);
  // In a quoted field, control bytes come out as \xNN and a backslash is doubled, so each result
  // stays on one line; bytes from 0x80 up pass through as they are. The NUL survives because the s
  // suffix makes the whole joined literal a std::string.
  EXPECT_EQ(run.out,
            "EConvertError\t'10\\x00100' is not a valid floating point value\n"
            "EConvertError\t'\xFF\xFE' is not a valid floating point value\n"
            "EConvertError\t'1\\x0D0' is not a valid floating point value\n"
            "EConvertError\t'\\x7F\\\\x0D' is not a valid floating point value\n"
            "EConvertError\t'" +
                huge +
                "' is not a valid floating point value\n"
                "ok\t721\t9\t50\t118\n");
}

}  // namespace
