// The application object: its title, its icon, the fonts the window names,
// and the error report that shows a failure's message.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <exception>
#include <string>
#include <string_view>

class QEvent;
class QObject;
class QWidget;

namespace descent {

class DescentApplication : public QApplication {
 public:
  // Sets up the application as QApplication does, then takes its title from
  // the program file's name (ApplicationTitle), sets the program's icon and
  // maps the window's font names to installed metric-compatible fonts.
  DescentApplication(int& argc, char** argv);

  const QString& Title() const { return title_; }

  // The window that owns the error report's box.
  void SetMainWindow(QWidget* window) { main_window_ = window; }

  // Shows a failure's message, with the full stop rule of ErrorReportText,
  // in a modal box over the main window (SetUpErrorReportBox), and returns
  // when the user has closed it.
  void ReportError(std::string_view message);

  // Delivers events as QApplication does. The window's commands report
  // their own failures, so a failure that still escapes an event handler is
  // a fault in the program: it ends the program at once with a message on
  // standard error, rather than unwinding through Qt's frames or opening a
  // box for every event that fails.
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  QString title_;
  QPointer<QWidget> main_window_;
};

// The whole message of a failure: a descent::Exception's Message(), which
// keeps any NUL bytes the text it quotes holds, or what() of another
// exception.
std::string FailureMessageOf(const std::exception& failure);

}  // namespace descent
