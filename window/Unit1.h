// The main window: its thirteen controls, laid out in Unit1.ui, and its one
// command, Button1Click.
#pragma once

#include <QWidget>

#include "ui_Unit1.h"

class QEvent;

namespace descent {

class TForm1 : public QWidget, public Ui::TForm1 {
  Q_OBJECT

 public:
  // Builds the window as Unit1.ui describes it, at its designed place, with
  // both levels "14100" and no item of their lists selected, and the focus
  // in ComboBox1 with its text selected. Reads only the background picture's
  // header; the picture is decoded on the first paint. Throws JpegError if
  // the embedded picture's header is bad.
  explicit TForm1(QWidget* parent = nullptr);

  // The calculate command: empties Label1's text, runs the calculation on the
  // four fields' texts as they stand, and on success shows Label1 with the
  // report. A failure leaves at once, with Label1 empty and as visible as it
  // was, for the application's error report (any of descent's failures).
  void Button1Click();

 protected:
  // Takes the user's decimal separator afresh when the locale changes.
  void changeEvent(QEvent* event) override;

 private:
  // A click of Button1: Button1Click, run as a command whose failure goes to
  // the application's error report.
  void Button1Clicked();
};

}  // namespace descent
