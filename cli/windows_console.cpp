// descent-calc's start on Windows: the arguments arrive in UTF-16 and are
// handed on as UTF-8, so that any text survives; the standard streams carry
// bytes unchanged (no CR is added before a line feed, none is taken away),
// and text for a console is written through the wide console functions, so
// that the console shows the UTF-8 output whatever its code page.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

int RunDescentCalc(int argc, char** argv);

namespace {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(const wchar_t* text) {
  const int length = static_cast<int>(wcslen(text));
  if (length == 0) return {};
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

// A stream buffer that writes UTF-8 to a console as UTF-16. A character cut
// at the end of the buffer waits for its remaining bytes.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) { Reset(); }

 protected:
  int_type overflow(int_type c) override {
    if (!WriteOut()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return WriteOut() ? 0 : -1; }

 private:
  void Reset() { setp(buffer_, buffer_ + sizeof buffer_); }

  // The length of `bytes` without a UTF-8 sequence cut short at its end.
  static std::size_t WholeCharacters(const char* bytes, std::size_t size) {
    std::size_t lead = size;
    for (std::size_t back = 0; back < 3 && lead > 0; ++back) {
      const auto byte = static_cast<unsigned char>(bytes[lead - 1]);
      if ((byte & 0xC0) != 0x80) {
        const std::size_t need = byte >= 0xF0   ? 4
                                 : byte >= 0xE0 ? 3
                                 : byte >= 0xC0 ? 2
                                                : 1;
        return size - (lead - 1) < need ? lead - 1 : size;
      }
      --lead;
    }
    return size;
  }

  bool WriteOut() {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    const std::size_t whole = WholeCharacters(pbase(), size);
    if (whole > 0) {
      wchar_t wide[sizeof buffer_];
      const int length = MultiByteToWideChar(CP_UTF8, 0, pbase(), static_cast<int>(whole),
                                             wide, static_cast<int>(std::size(wide)));
      for (int done = 0; done < length;) {
        DWORD written = 0;
        if (!WriteConsoleW(console_, wide + done, static_cast<DWORD>(length - done),
                           &written, nullptr) ||
            written == 0) {
          return false;
        }
        done += static_cast<int>(written);
      }
    }
    const std::size_t rest = size - whole;
    std::char_traits<char>::move(buffer_, pbase() + whole, rest);
    Reset();
    pbump(static_cast<int>(rest));
    return true;
  }

  HANDLE console_;
  char buffer_[4096];
};

// Sends `stream` through the console's wide functions when `handle` is a
// console.
void UseConsoleWhenThere(std::ostream& stream, DWORD handle) {
  const HANDLE console = GetStdHandle(handle);
  DWORD mode = 0;
  if (console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode)) return;
  // Never destroyed: the stream may still write through it while the
  // program ends.
  stream.rdbuf(new ConsoleBuffer(console));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(ToUtf8(argv[i]));
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);

  for (FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
  // The streams' own buffers are set up first: a later call, in the program,
  // keeps them and the console buffers put in their place.
  std::ios::sync_with_stdio(false);
  UseConsoleWhenThere(std::cout, STD_OUTPUT_HANDLE);
  UseConsoleWhenThere(std::cerr, STD_ERROR_HANDLE);
  return RunDescentCalc(argc, pointers.data());
}
