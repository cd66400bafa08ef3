// The application's error report: its title, taken from the program file's
// name, and the message box that shows a failure's message.
#pragma once

#include <QMessageBox>
#include <QString>

namespace descent {

// The application's title from the path of its program file: the folder part
// removed, the name cut at its first ".", and every character after the first
// turned to lower case (the first is left as it is). Never fails.
//   ApplicationTitle("/usr/bin/descent-planner") -> "descent-planner"
//   ApplicationTitle("C:/Program Files/PROJECT1.EXE") -> "Project1"
//   ApplicationTitle("/opt/v1.2/Descent.Planner") -> "Descent"
QString ApplicationTitle(const QString& program_file_path);

// The text a box shows for an error report. A message quotes what the user
// typed, which may be a megabyte long or hold control characters: a text
// longer than 120 characters keeps its first 40 and last 79 with "…" between
// (so the message's own words at the end stay), and each control character
// shows as its visible symbol (U+2400 + code, "␡" for DEL). The report's text
// itself is not changed.
//   DisplayedReportText("'a\tb' is not a valid integer value.")
//       -> "'a␉b' is not a valid integer value."
QString DisplayedReportText(const QString& text);

// Sets up `box` to report a failure: modal, with the critical (stop) icon and
// one OK button, titled `title`, holding DisplayedReportText(text) as plain
// text, so that markup typed into a field shows as typed. The caller owns the
// box and shows it with exec().
void SetUpErrorReportBox(QMessageBox& box, const QString& title, const QString& text);

}  // namespace descent
