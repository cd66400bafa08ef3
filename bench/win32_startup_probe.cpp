// descent-planner.exe's start-up, step for step as win32/Project1.cpp does
// it, ending when the first paint is done.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include "Unit1.h"
#include "application.h"
#include "win32_first_paint_exit.h"
#include "win32_handles.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const descent::win32::ComApartment com;
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  descent::win32::TApplication application(instance);
  descent::win32::TForm1 form(instance, application);
  application.SetMainForm(form.Handle());
  form.ShowAtStart(SW_SHOWNORMAL);
  return RunUntilFirstPaint(form.Handle());
}
