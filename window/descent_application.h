// The application object: its title, its icon, the fonts the window names,
// the user's decimal separator, and the one error report that every failure
// escaping an event handler or a command reaches.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <string>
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

  // Delivers events as QApplication does. A failure that escapes an event
  // handler ends here as a last resort: it is reported, the event counts as
  // handled and the event loop goes on. Commands do not rely on it (see
  // RunCommand), since Qt's own frames between a handler and this point are
  // not built to be unwound through.
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  QString title_;
  QPointer<QWidget> main_window_;
  ErrorReportShower shower_;
};

// Runs a command of the window. A failure that leaves it goes to the
// application's error report (ReportError), and the program goes on; this is
// the boundary between the commands, which fail by throwing, and Qt's signal
// dispatch, which must not see an exception. Outside a DescentApplication the
// failure is passed on.
void RunCommand(const std::function<void()>& command);

// The whole message of a failure: a descent::Exception's Message(), which
// keeps any NUL bytes the text it quotes holds, or what() of another
// exception.
std::string FailureMessageOf(const std::exception& failure);

}  // namespace descent
