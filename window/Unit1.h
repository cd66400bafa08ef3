// The main window: its thirteen controls, laid out in Unit1.ui, and its one
// command, Button1Click.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "decimal_separator.h"
#include "ui_Unit1.h"

class QEvent;
class QPoint;
class QRect;
class QShowEvent;

namespace descent {

// The decimal separator of the system's locale (QLocale::system()), or "."
// when it gives one that DecimalSeparator::FromText refuses.
DecimalSeparator SystemDecimalSeparator();

// Where a window whose outer rectangle, frame included, is `frame` goes so
// that it lies within `available`: where it is when it fits; otherwise moved
// just enough, and where it is larger than `available`, to its top or left
// edge, so that the title bar stays on the screen.
//   FittedWindowPosition({192, 114, 752, 371}, {0, 0, 853, 517}) -> (101, 114)
QPoint FittedWindowPosition(const QRect& frame, const QRect& available);

class TForm1 : public QWidget, public Ui::TForm1 {
  Q_OBJECT

 public:
  // Receives the message of a failure that left the calculate command.
  using FailureReporter = std::function<void(const std::string& message)>;

  // Builds the window as Unit1.ui describes it, at its designed place, with
  // both levels "14100" and no item of their lists selected, and the focus
  // in ComboBox1 with its text selected. Reads only the background picture's
  // header; the picture is decoded on the first paint. Throws JpegError if
  // the embedded picture's header is bad. A click of Button1 runs
  // Button1Click, and a failure that leaves it goes to `report_failure`.
  explicit TForm1(FailureReporter report_failure, QWidget* parent = nullptr);

  // The calculate command: empties Label1's text, runs the calculation on the
  // four fields' texts as they stand, and on success shows Label1 with the
  // report. A failure (any of descent's) leaves at once, with Label1 empty
  // and as visible as it was.
  void Button1Click();

  // The separator that levels are read and reports written with: the
  // system's, taken when the window is built and again when the locale
  // changes.
  DecimalSeparator Separator() const { return separator_; }

 protected:
  // Takes the locale's separator afresh when the locale changes, and leaves
  // full screen at once when a window manager puts the window there (some
  // offer it for every window, whatever its hints say).
  void changeEvent(QEvent* event) override;
  // Sets the frame's window manager hints before the window is first mapped.
  void showEvent(QShowEvent* event) override;

 private:
  // A click of Button1: Button1Click, and its failure to the reporter. This
  // is the one place where a command's failure is caught, so that no
  // exception reaches Qt's signal dispatch.
  void Button1Clicked();
  // Moves the window from its designed place just enough to lie within its
  // screen's available area, where that place would put part of it beyond
  // (a large scale factor on a small screen), reckoning with a frame of a
  // usual size, which is not known before the window is shown.
  void KeepOnScreen();

  FailureReporter report_failure_;
  DecimalSeparator separator_;
};

}  // namespace descent
