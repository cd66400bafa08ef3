#include "application.h"

#include <windowsx.h>

#include <stdexcept>
#include <vector>

#include "failures.h"
#include "wide_text.h"

namespace descent::win32 {

std::wstring ApplicationTitle(std::wstring_view program_path) {
  const std::size_t folder = program_path.find_last_of(L"\\/");
  std::wstring name(folder == std::wstring_view::npos ? program_path
                                                      : program_path.substr(folder + 1));
  const std::size_t dot = name.find(L'.');
  if (dot != std::wstring::npos) name.resize(dot);
  if (name.size() < 2) return name;
  // The first character may be a surrogate pair; it stays whole and as it is.
  const std::size_t first = IS_HIGH_SURROGATE(name[0]) ? 2 : 1;
  if (name.size() > first) {
    CharLowerBuffW(name.data() + first, static_cast<DWORD>(name.size() - first));
  }
  return name;
}

std::wstring ErrorBoxText(std::string_view message) {
  constexpr std::size_t kLongest = 120;
  constexpr std::size_t kHead = 40;
  constexpr std::size_t kTail = 79;
  std::wstring text = ToWide(ErrorReportText(message));
  if (text.size() > kLongest) {
    // Cut between whole characters, never inside a surrogate pair.
    std::size_t head = kHead;
    if (IS_LOW_SURROGATE(text[head])) --head;
    std::size_t tail = text.size() - kTail;
    if (IS_LOW_SURROGATE(text[tail])) ++tail;
    text = text.substr(0, head) + L'\u2026' + text.substr(tail);
  }
  for (wchar_t& c : text) {
    if (c < 0x20) {
      c = static_cast<wchar_t>(0x2400 + c);
    } else if (c == 0x7F) {
      c = L'\u2421';
    }
  }
  return text;
}

namespace {

constexpr wchar_t kApplicationClass[] = L"TApplication";

std::wstring RunningProgramPath() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) return std::wstring(path.data(), length);
    path.resize(path.size() * 2);
  }
}

}  // namespace

TApplication::TApplication(HINSTANCE instance)
    : title_(ApplicationTitle(RunningProgramPath())),
      icon_(static_cast<HICON>(
          LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE))) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &TApplication::WindowProcedure;
  window_class.hInstance = instance;
  window_class.hIcon = icon_.get();
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  window_class.lpszClassName = kApplicationClass;
  if (!RegisterClassExW(&window_class))
    throw std::runtime_error("RegisterClassEx failed");

  // Visible from the start, so that no ShowWindow call is spent on it: the
  // first one of the process may be replaced by the starter's request.
  // Centred and of no size, it shows nothing but its taskbar button.
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
  const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
  window_.reset(CreateWindowExW(
      0, kApplicationClass, title_.c_str(),
      WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE,
      x, y, 0, 0, nullptr, nullptr, instance, this));
  if (!window_) throw std::runtime_error("CreateWindowEx failed for the application");
  SendMessageW(window_.get(), WM_SETICON, ICON_BIG,
               reinterpret_cast<LPARAM>(icon_.get()));
  SendMessageW(window_.get(), WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(icon_.get()));
}

void TApplication::ShowException(HWND owner, std::string_view message) const {
  MessageBoxW(owner, ErrorBoxText(message).c_str(), title_.c_str(),
              MB_OK | MB_ICONSTOP | MB_APPLMODAL);
}

void TApplication::OnClose(HWND /*window*/) {
  // Close on the taskbar button's menu closes the main form, which ends the
  // program.
  if (main_form_) PostMessageW(main_form_, WM_CLOSE, 0, 0);
}

void TApplication::OnSize(HWND /*window*/, UINT state, int /*width*/, int /*height*/) {
  if (!main_form_) return;
  // Windows hides an owned window with its minimised owner, but Wine leaves
  // it on screen; hiding and showing it here holds on both. Every route to a
  // minimise or restore (the taskbar button, its menu, a start request)
  // resizes the window, so the size change is where it is handled.
  if (state == SIZE_MINIMIZED) {
    ShowWindow(main_form_, SW_HIDE);
    form_hidden_ = true;
  } else if (form_hidden_) {
    form_hidden_ = false;
    ShowWindow(main_form_, SW_SHOW);
  }
}

void TApplication::OnActivate(HWND /*window*/, UINT state, HWND /*other*/,
                              BOOL minimized) {
  // The application window shows nothing and takes no keys: the user's
  // keys go to the form, or to its message box while one is open.
  if (state == WA_INACTIVE || minimized || !main_form_ || !IsWindowVisible(main_form_))
    return;
  SetActiveWindow(GetLastActivePopup(main_form_));
}

LRESULT CALLBACK TApplication::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TApplication*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self) {
    switch (message) {
      HANDLE_MSG(window, WM_CLOSE, self->OnClose);
      HANDLE_MSG(window, WM_SIZE, self->OnSize);
      HANDLE_MSG(window, WM_ACTIVATE, self->OnActivate);
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace descent::win32
