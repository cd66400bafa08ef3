// What the window test asks of descent-planner.exe from inside Wine, where
// the Windows side of the program can be seen and driven:
//
//   window_probe box          the open message box owned by the form:
//                             "title<TAB>text<TAB>form enabled|disabled"
//   window_probe state        "application normal|minimised, form
//                             hidden|normal|maximised, form active|inactive"
//   window_probe focus        the focused field's "text<TAB>start<TAB>end" of
//                             its selection
//   window_probe taskbar minimise|restore|close
//                             what the taskbar button's menu sends the
//                             application window
//   window_probe start SHOW PROGRAM.exe
//                             runs the program as a starter asking for the
//                             ShowWindow request SHOW (a number), and exits
//                             with its exit code
//
// Output is UTF-8; a probe that finds nothing to report exits with 1.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                          0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                      length, nullptr, nullptr);
  return utf8;
}

std::wstring Text(HWND window) {
  wchar_t text[1024];
  // WM_GETTEXT, not GetWindowText, which shows another process's controls'
  // texts only as they were made.
  const auto length = static_cast<int>(
      SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text)));
  return std::wstring(text, static_cast<std::size_t>(length > 0 ? length : 0));
}

int Print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}

HWND Form() { return FindWindowW(L"TForm1", nullptr); }
HWND Application() { return FindWindowW(L"TApplication", nullptr); }

int Box() {
  const HWND form = Form();
  if (!form) return 1;
  HWND box = nullptr;
  while ((box = FindWindowExW(nullptr, box, L"#32770", nullptr)) != nullptr) {
    if (GetWindow(box, GW_OWNER) == form && IsWindowVisible(box)) break;
  }
  if (!box) return 1;
  // A message box shows its text in the static control 0xFFFF.
  return Print(Utf8(Text(box)) + "\t" + Utf8(Text(GetDlgItem(box, 0xFFFF))) + "\t" +
               (IsWindowEnabled(form) ? "enabled" : "disabled"));
}

int State() {
  const HWND form = Form();
  const HWND application = Application();
  if (!form || !application) return 1;
  const char* shown = !IsWindowVisible(form) ? "hidden"
                      : IsZoomed(form)       ? "maximised"
                                             : "normal";
  return Print(std::string("application ") +
               (IsIconic(application) ? "minimised" : "normal") + ", form " + shown +
               ", form " + (GetForegroundWindow() == form ? "active" : "inactive"));
}

int Focus() {
  const HWND form = Form();
  if (!form) return 1;
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info) ||
      !info.hwndFocus)
    return 1;
  const auto selection =
      static_cast<DWORD>(SendMessageW(info.hwndFocus, EM_GETSEL, 0, 0));
  return Print(Utf8(Text(info.hwndFocus)) + "\t" + std::to_string(LOWORD(selection)) +
               "\t" + std::to_string(HIWORD(selection)));
}

int Taskbar(const wchar_t* command) {
  const HWND application = Application();
  if (!application) return 1;
  const WPARAM code = std::wcscmp(command, L"minimise") == 0  ? SC_MINIMIZE
                      : std::wcscmp(command, L"restore") == 0 ? SC_RESTORE
                                                              : SC_CLOSE;
  PostMessageW(application, WM_SYSCOMMAND, code, 0);
  return 0;
}

int Start(const wchar_t* show, const wchar_t* program) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(std::wcstol(show, nullptr, 10));
  std::wstring command = L"\"" + std::wstring(program) + L"\"";
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return 1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"box") return Box();
  if (command == L"state") return State();
  if (command == L"focus") return Focus();
  if (command == L"taskbar" && argc == 3) return Taskbar(argv[2]);
  if (command == L"start" && argc == 4) return Start(argv[2], argv[3]);
  std::fputs("window_probe: unknown request\n", stderr);
  return 2;
}
