// The application object: its title, its icon, the fonts the window names,
// the user's decimal separator, and the one error report that every failure
// escaping an event handler or a command reaches.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <functional>
#include <string_view>
#include <utility>

class QEvent;
class QObject;
class QWidget;

namespace descent {

class DescentApplication : public QApplication {
 public:
  // Shows an error report's text under the application's title.
  using ErrorReportShower =
      std::function<void(const QString& title, const QString& text)>;

  // Sets up the application as QApplication does, then: takes its title from
  // the program file's name (ApplicationTitle), sets the program's icon, maps
  // the window's font names to installed metric-compatible fonts, and takes
  // the user's decimal separator.
  DescentApplication(int& argc, char** argv);

  const QString& Title() const { return title_; }

  // The window that owns the error report's box.
  void SetMainWindow(QWidget* window) { main_window_ = window; }

  // Replaces the message box that shows error reports; an empty function
  // brings the box back. Tests use this to read reports without a modal box.
  void SetErrorReportShower(ErrorReportShower shower) { shower_ = std::move(shower); }

  // Reports a failure: its message with the full stop rule of
  // ErrorReportText, in a modal box (MakeErrorReportBox) over the main
  // window, or through the replacement shower.
  void ReportError(std::string_view message);

  // Delivers events as QApplication does, and is where a failure that
  // escapes an event handler or a slot (Button1Click's calculation) ends: it
  // is reported, the event counts as handled and the event loop goes on. The
  // event loop itself, above this point, must never see an exception.
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  QString title_;
  QPointer<QWidget> main_window_;
  ErrorReportShower shower_;
};

}  // namespace descent
