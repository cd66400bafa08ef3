// The main window, TForm1: its thirteen controls, drawn and behaving as
// designed, and its one command, Button1Click.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "application.h"
#include "decimal_separator.h"
#include "jpeg_picture.h"
#include "win32_handles.h"

namespace descent::win32 {

// The decimal symbol of the user's regional settings, or "." when it is one
// that DecimalSeparator::FromText refuses.
DecimalSeparator UserDecimalSeparator();

// The 34 levels of both level lists, in their order.
extern const std::array<const wchar_t*, 34> kLevelList;

class TForm1 {
 public:
  // Builds the window, hidden, owned by the application's hidden window, at
  // its designed place, with every control, both levels "14100" and no list
  // item selected. On a screen that is not 96 pixels per inch the layout is
  // scaled by the default font's text height over 13. Reads only the
  // background picture's header. Throws std::runtime_error.
  TForm1(HINSTANCE instance, TApplication& application);

  HWND Handle() const { return window_.get(); }

  // Shows the window as the program's starter asked (STARTUPINFO): maximised
  // for SW_SHOWMAXIMIZED, the program minimised without activation for
  // SW_SHOWMINNOACTIVE (the form hidden until the program is restored),
  // otherwise normally.
  void ShowAtStart(int show_request);

  // The calculate command: empties Label1's text, runs the calculation on
  // the four fields' texts as they stand and on success shows Label1 with
  // the report. A failure (one of descent's exceptions) leaves at once, with
  // Label1 empty and as visible as it was.
  void Button1Click();

  // Handles one message; what throws here is caught by the window procedure.
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  // A caption: a windowless, opaque text box drawn by the form.
  struct Label {
    RECT bounds;
    std::wstring text;
    HFONT font;
    COLORREF colour;
    bool centred;
    bool visible;
  };

  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam);

  void CreateControls(HINSTANCE instance);
  HWND CreateControl(HINSTANCE instance, const wchar_t* window_class, const wchar_t* text,
                     DWORD style, DWORD extended_style, int left, int top, int width,
                     int height, int id, HFONT font);
  void NameFields();
  void NameForScreenReaders(HWND control, const wchar_t* name);
  int Scaled(int value) const { return MulDiv(value, text_height_, kDesignTextHeight); }
  void DrawLabel(HDC dc, const Label& label) const;
  void SetLabel1(bool visible, std::wstring text);
  HPALETTE PicturePalette() const;

  void OnPaint(HWND window);
  void OnCommand(HWND window, int id, HWND control, UINT code);
  void OnActivate(HWND window, UINT state, HWND other, BOOL minimized);
  void OnTimer(HWND window, UINT id);
  void OnSettingChange(HWND window, LPCWSTR section);
  BOOL OnQueryNewPalette(HWND window);
  void OnPaletteChanged(HWND window, HWND changer);
  void OnClose(HWND window);
  void OnDestroy(HWND window);

  static constexpr int kDesignTextHeight = 13;

  TApplication& application_;
  DecimalSeparator separator_;
  int text_height_ = kDesignTextHeight;
  UniqueFont default_font_;
  UniqueFont bold_font_;
  UniqueFont panel_font_;
  std::optional<JpegPicture> picture_;
  std::array<Label, 7> labels_{};  // Label1 .. Label7
  UniqueWindow window_;
  HWND combo_box1_ = nullptr;
  HWND button1_ = nullptr;
  HWND combo_box2_ = nullptr;
  HWND edit1_ = nullptr;
  HWND edit2_ = nullptr;
  HWND focus_ = nullptr;  // the control that had the focus when the window was left
};

}  // namespace descent::win32
