// The start-up baseline: a plain Qt window with the main window's controls,
// at the same places, with the same frame, texts and fonts, but no picture,
// no resources and no form file; ends when the first paint is done.
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "first_paint_exit.h"
#include "level_list.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  FirstPaintExit exit_after_first_paint;

  QWidget window;
  window.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
  window.setWindowTitle(QStringLiteral("Расчёт параметров снижения"));
  window.setFixedSize(749, 349);
  window.move(192, 114);
  // The fonts that the main window's names resolve to.
  QFont regular;
  regular.setFamilies({QStringLiteral("Liberation Sans")});
  regular.setPixelSize(11);
  window.setFont(regular);
  QFont bold = regular;
  bold.setPixelSize(12);
  bold.setBold(true);

  QWidget picture_place(&window);
  picture_place.setGeometry(0, 0, 749, 349);
  struct Caption {
    int x, y, width, height;
    const char* text;
  };
  for (const Caption& caption :
       {Caption{397, 275, 252, 57, ""}, Caption{8, 258, 113, 19, "V вертикальная"},
        Caption{8, 290, 113, 19, "V приборная"},
        Caption{224, 226, 161, 21, "Эшелон начала снижения"},
        Caption{224, 290, 161, 21, "Эшелон конца снижения"},
        Caption{163, 258, 41, 19, "м/сек"}, Caption{163, 290, 41, 19, "км/ч"}}) {
    auto* label = new QLabel(QString::fromUtf8(caption.text), &window);
    label->setGeometry(caption.x, caption.y, caption.width, caption.height);
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(bold);
  }
  window.findChildren<QLabel*>().front()->hide();

  for (int y : {248, 312}) {
    auto* level = new QComboBox(&window);
    level->setGeometry(224, y, 161, 21);
    level->setEditable(true);
    level->addItems(descent::LevelList());
    level->setCurrentIndex(-1);
    level->setEditText(QStringLiteral("14100"));
    level->setFont(bold);
  }
  auto* button = new QPushButton(QStringLiteral("Посчитать"), &window);
  button->setGeometry(664, 312, 75, 25);
  button->setFont(bold);
  for (int y : {256, 288}) {
    auto* speed = new QLineEdit(QStringLiteral("0"), &window);
    speed->setGeometry(123, y, 38, 21);
  }

  window.show();
  return application.exec();
}
