#include "Unit1.h"

#include <QCompleter>
#include <QEvent>
#include <QFont>
#include <QLineEdit>
#include <QLocale>
#include <QMargins>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QResource>
#include <QScreen>
#include <QShowEvent>
#include <QSize>
#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "descent_application.h"
#include "descent_calculation.h"
#include "frame_hints.h"
#include "icons.h"
#include "jpeg_picture.h"
#include "level_list.h"

namespace descent {
namespace {

// The embedded background picture; its bytes are used where they lie.
QByteArray BackgroundJpeg() {
  return QResource(QStringLiteral(":/background.jpg")).uncompressedData();
}

// The report separates its lines by lone carriage returns, which a QLabel
// does not break at; the label gets line feeds instead.
QString DisplayedLines(const std::string& report) {
  return QString::fromStdString(report)
      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(u'\r', u'\n');
}

// The designed place of the window's outer top-left corner.
constexpr QPoint kDesignedPosition(192, 114);

// A window manager's frame of a usual size, in the screen's device pixels:
// a border of a few pixels and a title bar. The window is kept on the screen
// with it until the real frame is known.
constexpr QMargins kUsualFrame(4, 30, 4, 4);

// Designer keeps font sizes in points only; this window's are in pixels.
void SetFontPixelSize(QWidget* widget, int pixels) {
  QFont font = widget->font();
  font.setPixelSize(pixels);
  widget->setFont(font);
}

}  // namespace

QPoint FittedWindowPosition(const QRect& frame, const QRect& available) {
  const auto fitted = [](int at, int length, int first, int room) {
    return std::max(first, std::min(at, first + room - length));
  };
  return {fitted(frame.left(), frame.width(), available.left(), available.width()),
          fitted(frame.top(), frame.height(), available.top(), available.height())};
}

DecimalSeparator SystemDecimalSeparator() {
  const std::optional<DecimalSeparator> separator =
      DecimalSeparator::FromText(QLocale::system().decimalPoint().toStdString());
  return separator.value_or(DecimalSeparator());
}

TForm1::TForm1(FailureReporter report_failure, QWidget* parent)
    : QWidget(parent),
      report_failure_(std::move(report_failure)),
      separator_(SystemDecimalSeparator()) {
  setupUi(this);
  // The window's own font, which the edits take, is 11 pixels high; the
  // captions, the level lists and the button have 12-pixel fonts of their own.
  SetFontPixelSize(this, 11);
  for (QWidget* control :
       std::initializer_list<QWidget*>{Label1, Label2, Label3, Label4, Label5, Label6,
                                       Label7, ComboBox1, ComboBox2, Button1})
    SetFontPixelSize(control, 12);
  // Qt does not let a tool window end the program when it closes, but this
  // one is the program's only window.
  setAttribute(Qt::WA_QuitOnClose, true);
  setWindowIcon(WindowIcon());
  // The designer's position, which Designer does not keep for a top level.
  move(kDesignedPosition);
  KeepOnScreen();
  // The window and the captions, which take their colour from it, are in the
  // system's button-face colour.
  QPalette button_face = palette();
  button_face.setColor(QPalette::Window, button_face.color(QPalette::Button));
  setPalette(button_face);

  // The fields take texts of any length; Qt's default cuts them at 32767.
  for (QLineEdit* field : {ComboBox1->lineEdit(), ComboBox2->lineEdit(), Edit1, Edit2})
    field->setMaxLength(std::numeric_limits<int>::max());

  // Adding the items selects the first; the initial text is not one of them.
  for (QComboBox* level : {ComboBox1, ComboBox2}) {
    level->addItems(LevelList());
    level->setCurrentIndex(-1);
    level->setEditText(QStringLiteral("14100"));
    level->completer()->setCaseSensitivity(Qt::CaseSensitive);
  }

  Image1->SetPicture(JpegPicture(BackgroundJpeg()));

  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Clicked);

  // Focus given by the window's activation does not select a field's text;
  // the start level's text is selected so that typing replaces it.
  ComboBox1->setFocus();
  ComboBox1->lineEdit()->selectAll();
}

void TForm1::Button1Click() {
  Label1->setText(QString());
  const std::string report = CalculateDescentReport(
      ComboBox1->currentText().toStdString(), ComboBox2->currentText().toStdString(),
      Edit1->text().toStdString(), Edit2->text().toStdString(), separator_);
  Label1->setVisible(true);
  Label1->setText(DisplayedLines(report));
}

void TForm1::Button1Clicked() {
  std::string message;
  try {
    Button1Click();
    return;
  } catch (const std::exception& failure) {
    message = FailureMessageOf(failure);
  }
  // Reported outside the handler, so that a box's own event loop does not
  // run while an exception is in flight.
  report_failure_(message);
}

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) separator_ = SystemDecimalSeparator();
  if (event->type() == QEvent::WindowStateChange && isFullScreen())
    setWindowState(windowState() & ~Qt::WindowFullScreen);
  QWidget::changeEvent(event);
}

void TForm1::KeepOnScreen() {
  const QScreen* shown_on = screen();
  if (shown_on == nullptr) return;
  // The frame in this window's pixels, which a scale factor makes larger
  // than the screen's.
  const double ratio = shown_on->devicePixelRatio();
  const auto scaled = [ratio](int pixels) {
    return static_cast<int>(std::ceil(pixels / ratio));
  };
  const QSize outer = size() + QSize(scaled(kUsualFrame.left() + kUsualFrame.right()),
                                     scaled(kUsualFrame.top() + kUsualFrame.bottom()));
  move(FittedWindowPosition(QRect(kDesignedPosition, outer),
                            shown_on->availableGeometry()));
}

void TForm1::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) SetToolFrameHints(*this);
  QWidget::showEvent(event);
}

}  // namespace descent
