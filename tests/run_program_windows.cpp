/*
 * Starts the program directly with CreateProcessW and hands it inheritable handles to the files
 * "in", "out" and "err" in `dir` as its standard streams. The program's name and arguments are
 * converted from UTF-8 and quoted into one command line. The process is awaited before its output
 * is read back. A file that cannot be opened, or a process that cannot start, leaves status at -1
 * and out and err empty.
 */
#include <windows.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "run_program.h"

namespace descent::testing {
namespace {

std::wstring Wide(std::string_view text) {
  if (text.empty()) return {};
  // The first call, with no buffer, returns the length needed in UTF-16 units; the second fills a
  // string of that length.
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                         static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                      length);
  return wide;
}

// Appends `arg` quoted so that the C runtime's command-line parsing gives it
// back unchanged: backslashes are doubled only before a quote.
void AppendQuoted(std::wstring& line, std::wstring_view arg) {
  line += L" \"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
    } else {
      // Backslashes before a quote are doubled and one more escapes the quote, so a\"b is written
      // as a\\\"b.
      if (c == L'"') line.append(backslashes + 1, L'\\');
      backslashes = 0;
    }
    line += c;
  }
  // Trailing backslashes are doubled because the closing quote follows them.
  line.append(backslashes, L'\\');
  line += L'"';
}

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

UniqueHandle OpenInherited(const std::filesystem::path& path, DWORD access,
                           DWORD disposition) {
  // The handle must be inheritable for CreateProcessW, called with TRUE for inheritance, to pass
  // it on as a standard stream.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE handle = CreateFileW(path.c_str(), access, FILE_SHARE_READ, &inherit,
                                    disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  // CreateFileW reports failure as INVALID_HANDLE_VALUE; mapping it to null lets the caller test
  // the handle with !.
  return UniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

}  // namespace

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

RunResult RunProgram(const std::filesystem::path& dir, std::string_view program,
                     std::initializer_list<std::string_view> args, std::string_view input,
                     std::string_view /*env*/) {
  {
    std::ofstream in(dir / "in", std::ios::binary);
    in.write(input.data(), static_cast<std::streamsize>(input.size()));
  }
  RunResult run;
  {
    const UniqueHandle in = OpenInherited(dir / "in", GENERIC_READ, OPEN_EXISTING);
    const UniqueHandle out = OpenInherited(dir / "out", GENERIC_WRITE, CREATE_ALWAYS);
    const UniqueHandle err = OpenInherited(dir / "err", GENERIC_WRITE, CREATE_ALWAYS);
    if (!in || !out || !err) return run;

    const std::wstring path = Wide(program);
    std::wstring line;
    AppendQuoted(line, path);
    for (std::string_view arg : args) AppendQuoted(line, Wide(arg));
    line.erase(0, 1);  // the blank before the program's name
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process)) {
      return run;
    }
    const UniqueHandle process_handle(process.hProcess);
    const UniqueHandle thread_handle(process.hThread);
    // A program that never exits blocks the test here.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    if (GetExitCodeProcess(process.hProcess, &status))
      run.status = static_cast<int>(status);
  }
  run.out = ReadAll(dir / "out");
  run.err = ReadAll(dir / "err");
  return run;
}

}  // namespace descent::testing
