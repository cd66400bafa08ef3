// The application's error report: its title, taken from the program file's
// name, and the message box that shows a failure's message.
#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>

class QWidget;

namespace descent {

// The application's title from the path of its program file: the folder part
// removed, the name cut at its first ".", and every character after the first
// turned to lower case (the first is left as it is). Never fails.
//   ApplicationTitle("/usr/bin/descent-planner") -> "descent-planner"
//   ApplicationTitle("C:/Program Files/PROJECT1.EXE") -> "Project1"
//   ApplicationTitle("/opt/v1.2/Descent.Planner") -> "Descent"
QString ApplicationTitle(const QString& program_file_path);

// Builds, without showing it, the box that reports a failure: modal, with the
// critical (stop) icon and one OK button, titled `title`, owned by `parent`,
// holding `text` as plain text, so that markup typed into a field shows as
// typed. Show it with exec().
std::unique_ptr<QMessageBox> MakeErrorReportBox(QWidget* parent, const QString& title,
                                                const QString& text);

}  // namespace descent
