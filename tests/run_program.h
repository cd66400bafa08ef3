// Runs a program as a separate process for the end-to-end tests, the way the
// platform starts programs.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace descent::testing {

struct RunResult {
  int status = -1;  // the exit status, or -1 when the program did not exit
  std::string out;  // what it wrote on standard output, as bytes
  std::string err;  // what it wrote on standard error, as bytes
};

// Runs `program` with `args` (UTF-8), `input` on its standard input. Its
// standard output and error go to files in the directory `dir`. `env` holds
// NAME=value settings added to its environment, separated by blanks; Windows
// takes nothing from the environment and ignores it.
RunResult RunProgram(const std::filesystem::path& dir, std::string_view program,
                     std::initializer_list<std::string_view> args, std::string_view input,
                     std::string_view env);

// The whole content of the file at `path`.
std::string ReadAll(const std::filesystem::path& path);

#ifndef _WIN32
// `arg` quoted for the POSIX shell.
std::string ShellQuote(std::string_view arg);
#endif

}  // namespace descent::testing
