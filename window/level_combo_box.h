// The kind of ComboBox1 and ComboBox2: an editable drop-down of levels whose
// opened list never picks an item the edit part does not show.
#pragma once

#include <QComboBox>

class QEvent;
class QObject;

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

}  // namespace descent
