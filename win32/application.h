// The application's hidden main window, which owns the form and holds the
// program's taskbar button, and the application's error report.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "win32_handles.h"

namespace descent::win32 {

// The application title from the program file's path: the folder part
// removed, cut at the first ".", every character after the first in lower
// case.
//   ApplicationTitle(L"C:\\Programs\\DESCENT-Planner.exe") -> L"Descent-planner"
std::wstring ApplicationTitle(std::wstring_view program_path);

// The text an error report's box shows for `message`: the full-stop rule,
// control characters (a quoted field may hold any) shown as their visible
// symbols, and a text longer than 120 characters shown as its first 40, "…"
// and its last 79.
std::wstring ErrorBoxText(std::string_view message);

class TApplication {
 public:
  // Makes the hidden main window: titled with the application title of the
  // running program, with the program's main icon, visible but of no size,
  // so that it holds the taskbar button. Throws std::runtime_error.
  explicit TApplication(HINSTANCE instance);

  HWND Handle() const { return window_.get(); }
  const std::wstring& Title() const { return title_; }

  // The window whose closing ends the program; the taskbar button's Close
  // closes it. While the application window is minimised the form is
  // hidden, and it is shown again, where it was, when that window is
  // restored: an owned window would otherwise stay on screen by itself.
  // When the application window is activated (the taskbar button, a
  // restore), it hands the activation on to the form or to the box the form
  // has open.
  void SetMainForm(HWND form) { main_form_ = form; }

  // Shows a failure's message in a modal box with the stop icon and OK,
  // titled with the application title, over `owner`, which takes no input
  // until the box is closed.
  void ShowException(HWND owner, std::string_view message) const;

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam);
  void OnClose(HWND window);
  void OnSize(HWND window, UINT state, int width, int height);
  void OnActivate(HWND window, UINT state, HWND other, BOOL minimized);

  std::wstring title_;
  UniqueIcon icon_;
  UniqueWindow window_;
  HWND main_form_ = nullptr;
  bool form_hidden_ = false;  // hidden by a minimise, to be shown on restore
};

}  // namespace descent::win32
