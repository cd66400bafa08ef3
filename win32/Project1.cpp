// descent-planner.exe: the application's hidden window, the form, and the
// message loop on the one thread there is.
// windows.h first: the other Windows headers need it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <exception>
#include <string>

#include "Unit1.h"
#include "application.h"
#include "wide_text.h"
#include "win32_handles.h"

namespace {

// What the program's starter asked of its first window, or SW_SHOWNORMAL.
int StartupShowRequest() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
}

int Run(HINSTANCE instance) {
  const descent::win32::ComApartment com;
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  descent::win32::TApplication application(instance);
  descent::win32::TForm1 form(instance, application);
  application.SetMainForm(form.Handle());
  form.ShowAtStart(StartupShowRequest());

  MSG message;
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (got == -1) return 1;
    // Tab, Shift+Tab, the arrow keys on the button, Enter and Space on the
    // button, and selecting a field's text when the keyboard moves to it.
    if (form.Handle() && IsDialogMessageW(form.Handle(), &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  try {
    return Run(instance);
  } catch (const std::exception& failure) {
    MessageBoxW(nullptr, descent::win32::ToWide(failure.what()).c_str(),
                L"descent-planner", MB_OK | MB_ICONSTOP);
    return 1;
  }
}
