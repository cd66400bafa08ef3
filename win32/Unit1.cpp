#include "Unit1.h"

#include <commctrl.h>
#include <initguid.h>
#include <oleacc.h>
#include <windowsx.h>

#include <stdexcept>
#include <string_view>

#include "descent_calculation.h"
#include "wide_text.h"

namespace descent::win32 {

const std::array<const wchar_t*, 34> kLevelList = {
    L"13100", L"12100", L"11600", L"11100", L"10600", L"10100", L"9600", L"9100", L"8600",
    L"8100",  L"7800",  L"7500",  L"7200",  L"6900",  L"6600",  L"6300", L"6000", L"5700",
    L"5400",  L"5100",  L"4800",  L"4500",  L"4200",  L"3900",  L"3600", L"3300", L"3000",
    L"2700",  L"2400",  L"2100",  L"1800",  L"1500",  L"1200",  L"900"};

DecimalSeparator UserDecimalSeparator() {
  wchar_t decimal[4];
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, decimal,
                                     static_cast<int>(std::size(decimal)));
  if (length <= 1) return {};
  return DecimalSeparator::FromText(
             ToUtf8(std::wstring_view(decimal, static_cast<std::size_t>(length - 1))))
      .value_or(DecimalSeparator());
}

namespace {

constexpr wchar_t kFormClass[] = L"TForm1";
constexpr int kButton1Id = 101;  // not IDOK nor IDCANCEL, which Enter and Esc send
constexpr UINT_PTR kNameFieldsTimer = 1;
constexpr int kPictureResource = 100;
constexpr int kWindowIconResource = 2;
constexpr COLORREF kSkyBlue = RGB(166, 202, 240);
constexpr int kClientWidth = 749;
constexpr int kClientHeight = 349;
constexpr DWORD kFormStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD kFormExtendedStyle = WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE;

UniqueFont MakeFont(const wchar_t* face, int height, bool bold, BYTE charset) {
  UniqueFont font(CreateFontW(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                              FALSE, charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face));
  if (!font) throw std::runtime_error("CreateFont failed");
  return font;
}

int TextHeight(HFONT font) {
  const ScreenDc screen;
  const SelectedObject selected(screen.get(), font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen.get(), &metrics);
  return metrics.tmHeight;
}

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The report's lines end in lone carriage returns; DrawText is given CR LF.
std::wstring WithLineFeeds(std::wstring_view text) {
  std::wstring lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    lines += text[i];
    if (text[i] == L'\r' && (i + 1 == text.size() || text[i + 1] != L'\n'))
      lines += L'\n';
  }
  return lines;
}

// The edit part of a level list: completion from the list as the user types,
// and Enter in the opened list only closing it.
LRESULT CALLBACK LevelEditProcedure(HWND edit, UINT message, WPARAM w, LPARAM l,
                                    UINT_PTR /*id*/, DWORD_PTR combo_data) {
  const auto combo = reinterpret_cast<HWND>(combo_data);
  try {
    if (message == WM_KEYDOWN && w == VK_RETURN &&
        SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) {
      // Closing the list would put its highlighted item into the edit part;
      // what the edit part shows is kept instead.
      const std::wstring shown = WindowText(edit);
      DWORD start = 0;
      DWORD end = 0;
      SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
      SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
      if (WindowText(edit) != shown) {
        SetWindowTextW(edit, shown.c_str());
        SendMessageW(edit, EM_SETSEL, start, static_cast<LPARAM>(end));
      }
      return 0;
    }
    if (message == WM_CHAR && w == L'\r') return 0;  // Enter types nothing
    if (message == WM_CHAR && w >= L' ') {
      const LRESULT result = DefSubclassProc(edit, message, w, l);
      const std::wstring typed = WindowText(edit);
      if (typed.empty()) return result;
      for (std::size_t i = 0; i < kLevelList.size(); ++i) {
        if (std::wstring_view(kLevelList[i]).starts_with(typed)) {
          SendMessageW(combo, CB_SETCURSEL, i, 0);
          SendMessageW(edit, EM_SETSEL, typed.size(), -1);
          break;
        }
      }
      return result;
    }
  } catch (...) {
    // Nothing may unwind into Windows; the key is then handled as usual.
  }
  return DefSubclassProc(edit, message, w, l);
}

// Enter in an edit types nothing (the window has no default button).
LRESULT CALLBACK SpeedEditProcedure(HWND edit, UINT message, WPARAM w, LPARAM l,
                                    UINT_PTR /*id*/, DWORD_PTR /*data*/) {
  if (message == WM_CHAR && w == L'\r') return 0;
  return DefSubclassProc(edit, message, w, l);
}

// Paints between BeginPaint and EndPaint, whatever happens in between.
class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window) {
    dc_ = BeginPaint(window, &paint_);
  }
  ~PaintScope() { EndPaint(window_, &paint_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC dc() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

}  // namespace

TForm1::TForm1(HINSTANCE instance, TApplication& application)
    : application_(application), separator_(UserDecimalSeparator()) {
  const ScreenDc screen;
  const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
  const bool palette_screen =
      GetDeviceCaps(screen.get(), BITSPIXEL) * GetDeviceCaps(screen.get(), PLANES) <= 8;

  // The window's default font is 11 pixels at 96 pixels per inch; on another
  // screen it follows the resolution, and the layout follows its text height.
  default_font_ = MakeFont(L"MS Sans Serif", MulDiv(11, dpi, 96), false, DEFAULT_CHARSET);
  if (dpi != 96) text_height_ = TextHeight(default_font_.get());
  bold_font_ = MakeFont(L"MS Sans Serif", Scaled(12), true, DEFAULT_CHARSET);
  panel_font_ = MakeFont(L"Times New Roman", Scaled(12), true, RUSSIAN_CHARSET);

  const HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(kPictureResource),
                                       MAKEINTRESOURCEW(10));  // RT_RCDATA
  const HGLOBAL loaded = resource ? LoadResource(instance, resource) : nullptr;
  if (!loaded) throw std::runtime_error("the background picture is missing");
  picture_.emplace(LockResource(loaded), SizeofResource(instance, resource),
                   palette_screen);

  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const auto label = [&](int left, int top, int width, int height, const wchar_t* text,
                         HFONT font, COLORREF colour, bool centred, bool visible) {
    return Label{{Scaled(left), Scaled(top), Scaled(left + width), Scaled(top + height)},
                 text,
                 font,
                 colour,
                 centred,
                 visible};
  };
  labels_ = {
      label(397, 275, 252, 57, L"", panel_font_.get(), kSkyBlue, false, false),
      label(8, 258, 113, 19, L"V вертикальная", bold_font_.get(), face, true, true),
      label(8, 290, 113, 19, L"V приборная", bold_font_.get(), face, true, true),
      label(224, 226, 161, 21, L"Эшелон начала снижения", bold_font_.get(), face, true,
            true),
      label(224, 290, 161, 21, L"Эшелон конца снижения", bold_font_.get(), face, true,
            true),
      label(163, 258, 41, 19, L"м/сек", bold_font_.get(), face, true, true),
      label(163, 290, 41, 19, L"км/ч", bold_font_.get(), face, true, true),
  };

  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &TForm1::WindowProcedure;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kWindowIconResource));
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kFormClass;
  if (!RegisterClassExW(&window_class))
    throw std::runtime_error("RegisterClassEx failed");

  // The designed place is the outer top-left corner; the client area is
  // exactly its size, and the frame adds what the system draws.
  RECT outer{0, 0, Scaled(kClientWidth), Scaled(kClientHeight)};
  AdjustWindowRectEx(&outer, kFormStyle, FALSE, kFormExtendedStyle);
  window_.reset(CreateWindowExW(kFormExtendedStyle, kFormClass,
                                L"Расчёт параметров снижения", kFormStyle, 192, 114,
                                outer.right - outer.left, outer.bottom - outer.top,
                                application_.Handle(), nullptr, instance, this));
  if (!window_) throw std::runtime_error("CreateWindowEx failed for the form");
  CreateControls(instance);
}

HWND TForm1::CreateControl(HINSTANCE instance, const wchar_t* window_class,
                           const wchar_t* text, DWORD style, DWORD extended_style,
                           int left, int top, int width, int height, int id, HFONT font) {
  const HWND control = CreateWindowExW(
      extended_style, window_class, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style,
      Scaled(left), Scaled(top), Scaled(width), Scaled(height), window_.get(),
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  if (!control) throw std::runtime_error("CreateWindowEx failed for a control");
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

void TForm1::CreateControls(HINSTANCE instance) {
  // Created in the tab order, which is also the order of the windows.
  const DWORD level_style = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL;
  combo_box1_ = CreateControl(instance, WC_COMBOBOXW, L"", level_style, 0, 224, 248, 161,
                              21, 0, bold_font_.get());
  button1_ = CreateControl(instance, WC_BUTTONW, L"Посчитать", BS_PUSHBUTTON, 0, 664, 312,
                           75, 25, kButton1Id, bold_font_.get());
  combo_box2_ = CreateControl(instance, WC_COMBOBOXW, L"", level_style, 0, 224, 312, 161,
                              21, 0, bold_font_.get());
  edit1_ = CreateControl(instance, WC_EDITW, L"0", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 123,
                         256, 38, 21, 0, default_font_.get());
  edit2_ = CreateControl(instance, WC_EDITW, L"0", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 123,
                         288, 38, 21, 0, default_font_.get());

  for (const HWND combo : {combo_box1_, combo_box2_}) {
    for (const wchar_t* level : kLevelList) {
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(level));
    }
    SendMessageW(combo, CB_SETMINVISIBLE, 8, 0);
    SendMessageW(combo, CB_LIMITTEXT, 0, 0);  // no limit
    SetWindowTextW(combo, L"14100");          // not an item: none is selected
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(combo, &info) && info.hwndItem) {
      SetWindowSubclass(info.hwndItem, &LevelEditProcedure, 1,
                        reinterpret_cast<DWORD_PTR>(combo));
    }
  }
  for (const HWND edit : {edit1_, edit2_}) {
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);  // no limit
    SetWindowSubclass(edit, &SpeedEditProcedure, 1, 0);
  }

  focus_ = combo_box1_;
  // The fields' names for screen readers cost COM's accessibility service
  // (oleacc) and change nothing on screen, so they wait for the first paint:
  // a timer's message comes only when no window of the thread waits to be
  // painted.
  SetTimer(window_.get(), kNameFieldsTimer, 0, nullptr);
}

void TForm1::NameFields() {
  NameForScreenReaders(combo_box1_, L"Эшелон начала снижения, м");
  NameForScreenReaders(combo_box2_, L"Эшелон конца снижения, м");
  NameForScreenReaders(edit1_, L"V вертикальная, м/сек");
  NameForScreenReaders(edit2_, L"V приборная, км/ч");
}

// The captions are drawn by the form, not windows of their own, so a screen
// reader cannot find a field's name beside it; each field is given it.
void TForm1::NameForScreenReaders(HWND control, const wchar_t* name) {
  ComPtr<IAccPropServices> services;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IAccPropServices,
                              reinterpret_cast<void**>(services.Put())))) {
    return;
  }
  services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                           PROPID_ACC_NAME, name);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (GetComboBoxInfo(control, &info) && info.hwndItem) {
    services->SetHwndPropStr(info.hwndItem, static_cast<DWORD>(OBJID_CLIENT),
                             CHILDID_SELF, PROPID_ACC_NAME, name);
  }
}

void TForm1::ShowAtStart(int show_request) {
  if (show_request == SW_SHOWMAXIMIZED) {
    ShowWindow(window_.get(), SW_SHOWMAXIMIZED);
    return;
  }
  if (show_request == SW_SHOWMINNOACTIVE) {
    // The form stays hidden until the application window is restored.
    ShowWindow(application_.Handle(), SW_SHOWMINNOACTIVE);
    return;
  }
  // SetWindowPos, not ShowWindow: the first ShowWindow of the process would
  // take the starter's request in place of the one given.
  SetWindowPos(window_.get(), nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  SetForegroundWindow(window_.get());
}

void TForm1::SetLabel1(bool visible, std::wstring text) {
  Label& panel = labels_[0];
  // Each change repaints the panel; what does not change repaints nothing.
  if (panel.visible != visible || (visible && panel.text != text)) {
    InvalidateRect(window_.get(), &panel.bounds, FALSE);
  }
  panel.visible = visible;
  panel.text = std::move(text);
}

void TForm1::Button1Click() {
  SetLabel1(labels_[0].visible, L"");
  const std::string report = CalculateDescentReport(
      ToUtf8(WindowText(combo_box1_)), ToUtf8(WindowText(combo_box2_)),
      ToUtf8(WindowText(edit1_)), ToUtf8(WindowText(edit2_)), separator_);
  SetLabel1(true, L"");
  SetLabel1(true, ToWide(report));
}

void TForm1::DrawLabel(HDC dc, const Label& label) const {
  const int saved = SaveDC(dc);
  // Opaque: the caption's colour fills its rectangle, the text is drawn over
  // it, and nothing leaves the rectangle.
  const UniqueBrush fill(CreateSolidBrush(label.colour));
  FillRect(dc, &label.bounds, fill.get());
  IntersectClipRect(dc, label.bounds.left, label.bounds.top, label.bounds.right,
                    label.bounds.bottom);
  SelectObject(dc, label.font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  const std::wstring text = WithLineFeeds(label.text);
  RECT place = label.bounds;
  if (label.centred) {
    RECT measured = label.bounds;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured,
              DT_CALCRECT | DT_CENTER | DT_EXPANDTABS);
    const int height = label.bounds.bottom - label.bounds.top;
    // Half the difference, rounded toward zero (C++ division does that).
    OffsetRect(&place, 0, (height - (measured.bottom - measured.top)) / 2);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place,
              DT_CENTER | DT_EXPANDTABS);
  } else {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place,
              DT_LEFT | DT_TOP | DT_EXPANDTABS);
  }
  RestoreDC(dc, saved);
}

HPALETTE TForm1::PicturePalette() const {
  return picture_ ? picture_->Palette() : nullptr;
}

void TForm1::OnPaint(HWND window) {
  const PaintScope paint(window);
  const HDC dc = paint.dc();
  if (picture_) {
    try {
      // The first paint decodes the picture; its palette is known only then.
      picture_->Draw(dc, 0, 0);
      if (const HPALETTE palette = PicturePalette()) {
        SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
        picture_->Draw(dc, 0, 0);
      }
    } catch (const PictureError&) {
      // A picture that cannot be decoded is not drawn: the window's colour
      // shows instead, and the program goes on.
      picture_.reset();
    }
  }
  for (const Label& label : labels_) {
    if (label.visible) DrawLabel(dc, label);
  }
}

void TForm1::OnCommand(HWND /*window*/, int id, HWND /*control*/, UINT code) {
  // Enter and Esc in the fields send IDOK and IDCANCEL: they do nothing here.
  if (id == kButton1Id && code == BN_CLICKED) Button1Click();
}

void TForm1::OnActivate(HWND window, UINT state, HWND /*other*/, BOOL /*minimized*/) {
  if (state == WA_INACTIVE) {
    const HWND focus = GetFocus();
    if (focus && IsChild(window, focus)) focus_ = focus;
  } else if (focus_) {
    SetFocus(focus_);
  }
}

void TForm1::OnTimer(HWND window, UINT id) {
  if (id != kNameFieldsTimer) return;
  KillTimer(window, id);
  NameFields();
}

void TForm1::OnSettingChange(HWND /*window*/, LPCWSTR section) {
  if (section && std::wstring_view(section) == L"intl")
    separator_ = UserDecimalSeparator();
}

BOOL TForm1::OnQueryNewPalette(HWND window) {
  const HPALETTE palette = PicturePalette();
  if (!palette) return FALSE;
  const HDC dc = GetDC(window);
  SelectPalette(dc, palette, FALSE);
  const UINT changed = RealizePalette(dc);
  ReleaseDC(window, dc);
  if (changed) InvalidateRect(window, nullptr, FALSE);
  return TRUE;
}

void TForm1::OnPaletteChanged(HWND window, HWND changer) {
  if (changer == window || !PicturePalette()) return;
  const HDC dc = GetDC(window);
  SelectPalette(dc, PicturePalette(), TRUE);
  RealizePalette(dc);
  ReleaseDC(window, dc);
  InvalidateRect(window, nullptr, FALSE);
}

void TForm1::OnClose(HWND window) { DestroyWindow(window); }

void TForm1::OnDestroy(HWND /*window*/) {
  // The window is gone: nothing is left to destroy.
  (void)window_.release();
  PostQuitMessage(0);
}

LRESULT TForm1::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    HANDLE_MSG(window, WM_PAINT, OnPaint);
    HANDLE_MSG(window, WM_COMMAND, OnCommand);
    HANDLE_MSG(window, WM_ACTIVATE, OnActivate);
    HANDLE_MSG(window, WM_TIMER, OnTimer);
    // WM_SETTINGCHANGE, by its older name
    HANDLE_MSG(window, WM_WININICHANGE, OnSettingChange);
    HANDLE_MSG(window, WM_QUERYNEWPALETTE, OnQueryNewPalette);
    HANDLE_MSG(window, WM_PALETTECHANGED, OnPaletteChanged);
    HANDLE_MSG(window, WM_CLOSE, OnClose);
    HANDLE_MSG(window, WM_DESTROY, OnDestroy);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK TForm1::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                         LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  // The application's error report: a failure that leaves a handler is
  // caught here, so that no exception unwinds through Windows, and shown once
  // it has been caught and left behind.
  std::string failure;
  try {
    return self->HandleMessage(window, message, wParam, lParam);
  } catch (const Exception& exception) {
    failure = exception.Message();
  } catch (const std::exception& exception) {
    failure = exception.what();
  } catch (...) {
    failure = "Unknown failure";
  }
  self->application_.ShowException(window, failure);
  return 0;
}

}  // namespace descent::win32
