#include "descent_application.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFont>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "error_report.h"
#include "failures.h"
#include "icons.h"
#include "level_combo_box.h"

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

// Qt gives a top-level widget the role of a client area, which screen readers
// do not take for a window; the main window is a frame to them.
QAccessibleInterface* MainWindowAccessible(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("descent::TForm1") && object->isWidgetType())
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  return nullptr;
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
  // Ties the window to its menu entry, so that docks group it there.
  setDesktopFileName(QStringLiteral("io.github.descentplanner.DescentPlanner"));
  QAccessible::installFactory(MainWindowAccessible);
  QAccessible::installFactory(LevelComboBoxAccessible);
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
