#include "error_report.h"

#include <QFont>
#include <QLatin1String>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <array>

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

QString ReadableText(const QString& text) {
  static constexpr std::array<const char*, 32> kAsciiNames = {
      "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",
      "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
      "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  QString readable;
  readable.reserve(text.size());
  for (const QChar c : text) {
    const char16_t code = c.unicode();
    if (code < kAsciiNames.size()) {
      readable += u'<' + QLatin1String(kAsciiNames[code]) + u'>';
    } else if (code == 0x7F) {
      readable += QLatin1String("<DEL>");
    } else if (code >= 0x80 && code <= 0x9F) {
      readable += QStringLiteral("<U+%1>").arg(code, 4, 16, QChar(u'0')).toUpper();
    } else {
      readable += c;
    }
  }
  return readable;
}

QString DisplayedReportText(const QString& text, const QFont& font, int width,
                            int lines) {
  QString readable = ReadableText(text);
  // Laying out a megabyte would take long. No line holds more than `width`
  // characters but for zero-width ones, so a text of more characters than
  // `lines` full lines is cut by count first, between whole characters; the
  // cut by lines below then falls inside that cut.
  const qsizetype most = qsizetype{std::max(width, 1)} * std::max(lines, 1);
  if (readable.size() > 2 * most) {
    qsizetype head = most;
    if (readable.at(head).isLowSurrogate()) --head;
    qsizetype tail = readable.size() - most;
    if (readable.at(tail).isLowSurrogate()) ++tail;
    readable = readable.left(head) + QChar(0x2026) + readable.mid(tail);
  }
  QTextLayout layout(readable, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList shown;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    shown += readable.mid(line.textStart(), line.textLength());
  }
  layout.endLayout();
  if (shown.size() > lines) {
    const qsizetype tail = std::max(lines - 1, 0) / 2;
    const qsizetype head = std::max(lines - 1, 0) - tail;
    shown = shown.mid(0, head) + QStringList{QString(QChar(0x2026))} +
            shown.mid(shown.size() - tail);
  }
  return shown.join(u'\n');
}

void SetUpErrorReportBox(QMessageBox& box, const QString& title, const QString& text) {
  box.setIcon(QMessageBox::Critical);
  box.setWindowTitle(title);
  // Before the text: QMessageBox otherwise guesses rich text from the content.
  box.setTextFormat(Qt::PlainText);
  QRect screen(0, 0, 1024, 768);
  if (const QScreen* shown_on = box.screen()) screen = shown_on->availableGeometry();
  // The box's text column is as wide as the box lays out a text of many
  // lines at its narrowest (half the screen, up to 500 pixels), less its
  // icon and margins; a text of those lines never makes it wrap again.
  const int width = std::min(screen.width() / 2, 500) - 100;
  const int lines = std::max(3, screen.height() / (3 * box.fontMetrics().lineSpacing()));
  box.setText(DisplayedReportText(text, box.font(), width, lines));
  box.setStandardButtons(QMessageBox::Ok);
  box.setModal(true);
}

}  // namespace descent
