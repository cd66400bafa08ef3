#include "error_report.h"

namespace descent {

QString ApplicationTitle(const QString& program_file_path) {
  QString name = program_file_path.mid(program_file_path.lastIndexOf(u'/') + 1);
  const qsizetype dot = name.indexOf(u'.');
  if (dot >= 0) name.truncate(dot);
  if (name.isEmpty()) return name;
  // The first character may be a surrogate pair; it stays whole and as it is.
  const qsizetype first = name.front().isHighSurrogate() && name.size() > 1 ? 2 : 1;
  return name.left(first) + name.mid(first).toLower();
}

QString DisplayedReportText(const QString& text) {
  constexpr qsizetype kLongest = 120;
  constexpr qsizetype kHead = 40;
  constexpr qsizetype kTail = 79;
  QString shown = text;
  if (shown.size() > kLongest) {
    // Cut between whole characters, never inside a surrogate pair.
    qsizetype head = kHead;
    if (shown.at(head).isLowSurrogate()) --head;
    qsizetype tail = shown.size() - kTail;
    if (shown.at(tail).isLowSurrogate()) ++tail;
    shown = shown.left(head) + QChar(0x2026) + shown.mid(tail);
  }
  for (QChar& c : shown) {
    if (c.unicode() < 0x20) {
      c = QChar(static_cast<char16_t>(0x2400 + c.unicode()));
    } else if (c.unicode() == 0x7F) {
      c = QChar(static_cast<char16_t>(0x2421));
    }
  }
  return shown;
}

void SetUpErrorReportBox(QMessageBox& box, const QString& title, const QString& text) {
  box.setIcon(QMessageBox::Critical);
  box.setWindowTitle(title);
  // Before the text: QMessageBox otherwise guesses rich text from the content.
  box.setTextFormat(Qt::PlainText);
  box.setText(DisplayedReportText(text));
  box.setStandardButtons(QMessageBox::Ok);
  box.setModal(true);
}

}  // namespace descent
