#include "descent_application.h"

#include <QFont>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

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

[[noreturn]] void EndAfterUnexpectedFailure(const std::string& message) {
  std::fprintf(stderr, "descent-planner: an event handler failed, the program ends: %s\n",
               message.c_str());
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

}  // namespace

DescentApplication::DescentApplication(int& argc, char** argv)
    : QApplication(argc, argv), title_(ApplicationTitle(applicationFilePath())) {
  setWindowIcon(ProgramIcon());
  UseMetricCompatibleFonts();
}

void DescentApplication::ReportError(std::string_view message) {
  QMessageBox box(main_window_);
  SetUpErrorReportBox(box, title_, QString::fromStdString(ErrorReportText(message)));
  box.exec();
}

bool DescentApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& failure) {
    EndAfterUnexpectedFailure(FailureMessageOf(failure));
  } catch (...) {
    EndAfterUnexpectedFailure("an exception of unknown type");
  }
}

std::string FailureMessageOf(const std::exception& failure) {
  if (const auto* exception = dynamic_cast<const Exception*>(&failure)) {
    return std::string(exception->Message());
  }
  return failure.what();
}

}  // namespace descent
