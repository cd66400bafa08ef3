// The start-up baseline on Windows: a plain Win32 window with the form's
// controls, at the same places, with the same frame, texts and fonts, the
// captions as static controls, and no picture, icons, version resource or
// screen-reader names; ends when the first paint is done.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <initializer_list>

#include "win32_first_paint_exit.h"

namespace {

// Posting WM_QUIT on WM_DESTROY lets RunUntilFirstPaint return if the window is closed before it
// paints; every other message gets the default handling.
LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, w, l);
}

// A negative height asks for that character height in pixels rather than the cell height, so
// Font(12, true) gives a 12-pixel bold face.
HFONT Font(int height, bool bold) {
  return CreateFontW(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // ICC_STANDARD_CLASSES registers the button, edit, combo box and static classes that the
  // controls below are created from by name.
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  const HFONT regular = Font(11, false);
  const HFONT bold = Font(12, true);

  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &WindowProcedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  // A class brush may be a system colour index plus one, which here gives the button face colour.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = L"MinimalWindow";
  RegisterClassExW(&window_class);

  const DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  const DWORD extended_style = WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE;
  // The frame is derived from the client size: AdjustWindowRectEx grows 749 by 349 by this style's
  // caption and borders, so left and top turn negative and the width and height below cover the
  // whole frame.
  RECT outer{0, 0, 749, 349};
  AdjustWindowRectEx(&outer, style, FALSE, extended_style);
  const HWND window =
      CreateWindowExW(extended_style, L"MinimalWindow", L"Расчёт параметров снижения",
                      style, 192, 114, outer.right - outer.left, outer.bottom - outer.top,
                      nullptr, nullptr, instance, nullptr);

  // Each control is a child of the window and is visible only when its style has WS_VISIBLE;
  // WM_SETFONT is sent with FALSE because nothing has been painted yet.
  const auto control = [&](const wchar_t* window_class_name, const wchar_t* text,
                           DWORD control_style, DWORD control_extended_style, int left,
                           int top, int width, int height, HFONT font) {
    const HWND made = CreateWindowExW(control_extended_style, window_class_name, text,
                                      WS_CHILD | control_style, left, top, width, height,
                                      window, nullptr, instance, nullptr);
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return made;
  };
  const DWORD field = WS_VISIBLE | WS_TABSTOP;
  const DWORD level = field | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL;
  const HWND levels[] = {control(WC_COMBOBOXW, L"", level, 0, 224, 248, 161, 21, bold),
                         control(WC_COMBOBOXW, L"", level, 0, 224, 312, 161, 21, bold)};
  control(WC_BUTTONW, L"Посчитать", field | BS_PUSHBUTTON, 0, 664, 312, 75, 25, bold);
  control(WC_EDITW, L"0", field | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 123, 256, 38, 21,
          regular);
  control(WC_EDITW, L"0", field | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 123, 288, 38, 21,
          regular);
  // Both level lists get the same items in this order; CB_SETMINVISIBLE shows eight of them at a
  // time, and the text is set only after filling, to a value that is not among the items.
  for (const HWND combo : levels) {
    for (const wchar_t* item :
         {L"13100", L"12100", L"11600", L"11100", L"10600", L"10100", L"9600",
          L"9100",  L"8600",  L"8100",  L"7800",  L"7500",  L"7200",  L"6900",
          L"6600",  L"6300",  L"6000",  L"5700",  L"5400",  L"5100",  L"4800",
          L"4500",  L"4200",  L"3900",  L"3600",  L"3300",  L"3000",  L"2700",
          L"2400",  L"2100",  L"1800",  L"1500",  L"1200",  L"900"}) {
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    SendMessageW(combo, CB_SETMINVISIBLE, 8, 0);
    SetWindowTextW(combo, L"14100");
  }
  // The captions; the sky-blue panel is there but hidden, as at the start.
  control(WC_STATICW, L"", SS_LEFT, 0, 397, 275, 252, 57, bold);
  struct Caption {
    int left, top, width, height;
    const wchar_t* text;
  };
  for (const Caption& caption :
       {Caption{8, 258, 113, 19, L"V вертикальная"},
        Caption{8, 290, 113, 19, L"V приборная"},
        Caption{224, 226, 161, 21, L"Эшелон начала снижения"},
        Caption{224, 290, 161, 21, L"Эшелон конца снижения"},
        Caption{163, 258, 41, 19, L"м/сек"}, Caption{163, 290, 41, 19, L"км/ч"}}) {
    // Unlike the panel above, which has only SS_LEFT, each caption is created with WS_VISIBLE.
    control(WC_STATICW, caption.text, WS_VISIBLE | SS_CENTER, 0, caption.left,
            caption.top, caption.width, caption.height, bold);
  }

  // Showing the window queues its first paint.
  ShowWindow(window, SW_SHOWNORMAL);
  // The window is passed as the dialog to IsDialogMessageW so that TAB moves between the controls
  // while the loop waits for the paint.
  return RunUntilFirstPaint(window);
}
