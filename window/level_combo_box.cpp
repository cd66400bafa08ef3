#include "level_combo_box.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>

namespace descent {
namespace {

class LevelComboBoxInterface : public QAccessibleWidget {
 public:
  explicit LevelComboBoxInterface(LevelComboBox* box)
      : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    const auto* box = static_cast<const LevelComboBox*>(widget());
    if (t == QAccessible::Value) return box->currentText();
    return QAccessibleWidget::text(t);
  }
};

}  // namespace

QAccessibleInterface* LevelComboBoxAccessible(const QString& class_name,
                                              QObject* object) {
  if (class_name == QLatin1String("descent::LevelComboBox"))
    return new LevelComboBoxInterface(static_cast<LevelComboBox*>(object));
  return nullptr;
}

LevelComboBox::LevelComboBox(QWidget* parent) : QComboBox(parent) {
  // view() makes the list's popup, which filters the list's keys; a filter
  // installed after it sees them first.
  view()->installEventFilter(this);
}

void LevelComboBox::showPopup() {
  QComboBox::showPopup();
  // Qt opens the list at the item picked last, and a list that gets the
  // focus without a current item makes its first one current; either way
  // Enter would put an item the user never chose into the field.
  const int shown = findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
  // Through the view, so that it counts as set and focus does not move it.
  view()->setCurrentIndex(shown >= 0
                              ? model()->index(shown, modelColumn(), rootModelIndex())
                              : QModelIndex());
  if (shown < 0) view()->selectionModel()->clearSelection();
}

bool LevelComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view() &&
      (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        !view()->currentIndex().isValid()) {
      hidePopup();
      return true;
    }
  }
  return QComboBox::eventFilter(watched, event);
}

}  // namespace descent
