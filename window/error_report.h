// The application's error report: its title, taken from the program file's
// name, and the message box that shows a failure's message.
#pragma once

#include <QFont>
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

// `text` with each control character written as its ASCII name in angle
// brackets ("<TAB>", "<CR>", "<NUL>", "<DEL>"), or, for the controls beyond
// ASCII, as its code ("<U+0085>"): forms that any font draws and a reader
// can tell apart, where the control pictures (U+2400...) are missing from
// the usual fonts.
//   ReadableText("'a\tb\r' is not a valid integer value.")
//       -> "'a<TAB>b<CR>' is not a valid integer value."
QString ReadableText(const QString& text);

// The text a box shows for an error report, in lines: a message quotes
// what the user typed, which may be a megabyte long, without a space, or
// hold control characters. The message is ReadableText(text) broken into
// lines at most `width` pixels wide in `font` (at spaces, or anywhere in a
// longer word), joined by line feeds; all of it where it takes at most
// `lines` lines, otherwise its first and last lines around a line "…", so
// that its beginning and its own words at the end stay. A character is
// never split. The report's text itself is not changed.
QString DisplayedReportText(const QString& text, const QFont& font, int width, int lines);

// Sets up `box` to report a failure: modal, with the critical (stop) icon and
// one OK button, titled `title`, holding DisplayedReportText(text) as plain
// text, so that markup typed into a field shows as typed. The text is laid
// out in lines that the box does not wrap again, and takes up to a third of
// the screen's available height, so that the box fits on the screen. The caller owns the
// box and shows it with exec().
void SetUpErrorReportBox(QMessageBox& box, const QString& title, const QString& text);

}  // namespace descent
