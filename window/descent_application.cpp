#include "descent_application.h"

#include <QFont>
#include <exception>
#include <string>

#include "decimal_separator.h"
#include "error_report.h"
#include "failures.h"
#include "icons.h"

namespace descent {
namespace {

// The window is designed in "MS Sans Serif" and "Times New Roman". Where
// those are not installed, the Liberation fonts have the same metrics and
// the Cyrillic letters the captions need; without this mapping an unknown
// name falls back to the default sans font, which is wider and clips the
// captions.
void UseMetricCompatibleFonts() {
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                            QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                            QStringLiteral("Liberation Serif"));
}

}  // namespace

DescentApplication::DescentApplication(int& argc, char** argv)
    : QApplication(argc, argv), title_(ApplicationTitle(applicationFilePath())) {
  setWindowIcon(ProgramIcon());
  UseMetricCompatibleFonts();
  UseLocaleDecimalSeparator();
}

void DescentApplication::ReportError(std::string_view message) {
  const QString text = QString::fromStdString(ErrorReportText(message));
  if (shower_) {
    shower_(title_, text);
  } else {
    MakeErrorReportBox(main_window_, title_, text)->exec();
  }
}

bool DescentApplication::notify(QObject* receiver, QEvent* event) {
  std::string message;
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& failure) {
    message = FailureMessageOf(failure);
  }
  // Reported outside the handler, so the box's own event loop does not run
  // while an exception is in flight.
  ReportError(message);
  return true;
}

std::string FailureMessageOf(const std::exception& failure) {
  if (const auto* exception = dynamic_cast<const Exception*>(&failure)) {
    return std::string(exception->Message());
  }
  return failure.what();
}

void RunCommand(const std::function<void()>& command) {
  auto* application = dynamic_cast<DescentApplication*>(QCoreApplication::instance());
  if (application == nullptr) {
    command();
    return;
  }
  std::string message;
  try {
    command();
    return;
  } catch (const std::exception& failure) {
    message = FailureMessageOf(failure);
  }
  // Reported outside the handler, so the box's own event loop does not run
  // while an exception is in flight.
  application->ReportError(message);
}

}  // namespace descent
