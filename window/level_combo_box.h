// The kind of ComboBox1 and ComboBox2: an editable drop-down of levels whose
// opened list never picks an item the edit part does not show.
#pragma once

#include <QComboBox>

class QAccessibleInterface;
class QEvent;
class QObject;
class QString;

namespace descent {

class LevelComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit LevelComboBox(QWidget* parent = nullptr);

  // Opens the list with its current item being the item whose text is the
  // edit part's text exactly (as typing completes it), or with no current
  // item when none is, whatever item was picked before.
  void showPopup() override;

 protected:
  // Enter or Return in the opened list with no current item closes the list
  // and keeps the edit part's text; Qt would leave the list open.
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The accessible interface of a LevelComboBox, for QAccessible's factory: a
// combo box named by its accessibleName (its caption), whose value is its
// text. Qt's own names a combo box by its value on Linux, so a screen reader
// would announce "14100" and not which level it is. Null for other objects.
QAccessibleInterface* LevelComboBoxAccessible(const QString& class_name, QObject* object);

}  // namespace descent
