// Reports the error box of descent-planner.exe as the window test sees it:
// prints "title<TAB>text<TAB>form enabled|disabled" for the open message box
// (a dialog owned by the form "Расчёт параметров снижения"), in UTF-8, or
// exits with 1 when there is none.
#include <windows.h>

#include <cstdio>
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
  const int length = GetWindowTextW(window, text, 1024);
  return std::wstring(text, static_cast<std::size_t>(length > 0 ? length : 0));
}

}  // namespace

int main() {
  const HWND form = FindWindowW(L"TForm1", nullptr);
  if (!form) return 1;
  HWND box = nullptr;
  while ((box = FindWindowExW(nullptr, box, L"#32770", nullptr)) != nullptr) {
    if (GetWindow(box, GW_OWNER) == form && IsWindowVisible(box)) break;
  }
  if (!box) return 1;
  // A message box shows its text in the static control 0xFFFF.
  const std::string line = Utf8(Text(box)) + "\t" + Utf8(Text(GetDlgItem(box, 0xFFFF))) +
                           "\t" + (IsWindowEnabled(form) ? "enabled" : "disabled") + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  return 0;
}
