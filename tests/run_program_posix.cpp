/*
 * Writes `input` to the file "in" in `dir`, then runs the program through the shell with
 * std::system. The shell redirects its standard input from "in" and its output and error to "out"
 * and "err", which are read back after it returns.
 */
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "run_program.h"

namespace descent::testing {

std::string ShellQuote(std::string_view arg) {
  std::string quoted = "'";
  for (char c : arg) {
    if (c == '\'') {
      // A quote closes the quoted text, adds an escaped quote and reopens it: it's becomes
      // 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

RunResult RunProgram(const std::filesystem::path& dir, std::string_view program,
                     std::initializer_list<std::string_view> args, std::string_view input,
                     std::string_view env) {
  {
    std::ofstream in(dir / "in", std::ios::binary);
    in.write(input.data(), static_cast<std::streamsize>(input.size()));
  }
  // `env` goes in unquoted, so its blanks split it into separate NAME=value settings.
  std::string command = "env " + std::string(env) + " " + ShellQuote(program);
  for (std::string_view arg : args) command += " " + ShellQuote(arg);
  command += " <" + ShellQuote((dir / "in").string()) + " >" +
             ShellQuote((dir / "out").string()) + " 2>" +
             ShellQuote((dir / "err").string());
  const int raw = std::system(command.c_str());
  RunResult run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadAll(dir / "out");
  run.err = ReadAll(dir / "err");
  return run;
}

}  // namespace descent::testing
