// The main window offscreen: its initial state, its keyboard behaviour and
// the calculate command with its error report.
#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QResource>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Unit1.h"
#include "decimal_separator.h"
#include "descent_application.h"
#include "failures.h"
#include "jpeg_picture.h"

using descent::TForm1;

namespace {

// Both level lists start with this as their edit text while no item is current (index -1, as
// initialFields checks). It is not one of kLevels, so completion and the opened list cannot match
// it.
const QString kInitialLevel = QStringLiteral("14100");
// The colour of Label1's report panel. The drawing tests compare screen pixels with it exactly, so
// any tint or border inside the panel would fail them.
const QColor kSkyBlue(166, 202, 240);

// Both lists' items in index order, 34 in all. Completion takes the first item in this order that
// starts with the typed text, so "11" gives 11600, not 11100. 9100 sits at row 7, which is the row
// the opened-list test expects.
const QStringList kLevels = {"13100", "12100", "11600", "11100", "10600", "10100", "9600",
                             "9100",  "8600",  "8100",  "7800",  "7500",  "7200",  "6900",
                             "6600",  "6300",  "6000",  "5700",  "5400",  "5100",  "4800",
                             "4500",  "4200",  "3900",  "3600",  "3300",  "3000",  "2700",
                             "2400",  "2100",  "1800",  "1500",  "1200",  "900"};

// The report of the first worked example, as Label1 shows it.
const QString kFirstExampleShown = QStringLiteral(
    "Время снижения  - 9 мин  50 сек\n\nПройденный путь составит  - 118 км");

// Reads every item text in index order so that a whole list can be compared with kLevels. Any item
// inserted from typed text, or any change in order, shows as a mismatch.
QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}
}  // namespace

// Each test slot gets a new TForm1 from init() and loses it in cleanup(). Focus, field texts, the
// panel and the collected reports therefore never carry over from one slot to the next.
class WindowTest : public QObject {
  Q_OBJECT

 private:
  // Owned here and reset after every slot. Slots that never call ShowActive() work on a window
  // that was never shown, which is why they use isVisibleTo rather than isVisible.
  std::unique_ptr<TForm1> form_;
  // What the error report would show for each failure the form reported.
  std::vector<QString> reports_;

  // Keyboard tests need the window to be the active one. Otherwise QApplication::focusWidget() can
  // be null and Press would send its keys nowhere.
  void ShowActive() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  // Sets the four texts directly, with no key events, so no completion or selection takes place.
  // The parameters follow the form's order: start level, end level, vertical speed, indicated
  // airspeed.
  void SetFields(const QString& start, const QString& end, const QString& vertical,
                 const QString& indicated) {
    form_->ComboBox1->setEditText(start);
    form_->ComboBox2->setEditText(end);
    form_->Edit1->setText(vertical);
    form_->Edit2->setText(indicated);
  }

  // Presses a key on whatever widget has the focus, as the keyboard does.
  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Looks up the focus widget again on each call, so a sequence of presses follows the focus
    // that earlier keys moved.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }

  // Renders the window offscreen through grab(). Converting to RGB32 puts it in the same format as
  // JpegPicture::Decode's output, so a region copied from each compares pixel for pixel.
  QImage Screen() {
    return form_->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

 private slots:
  // Runs before every slot. The form's failure callback receives the raw message, and only the
  // text the report would show is stored. No modal box opens, so a failing calculation never
  // blocks the test.
  void init() {
    reports_.clear();
    form_ = std::make_unique<TForm1>([this](const std::string& message) {
      reports_.push_back(QString::fromStdString(descent::ErrorReportText(message)));
    });
  }

  // Destroys the window after each slot, before the next init() builds a fresh one.
  void cleanup() { form_.reset(); }

  void frame() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Расчёт параметров снижения"));
    QCOMPARE(form_->size(), QSize(749, 349));
    QCOMPARE(form_->minimumSize(), QSize(749, 349));
    QCOMPARE(form_->maximumSize(), QSize(749, 349));
    // The designed place (192, 114) lies partly beyond the offscreen
    // platform's 800 x 800 screen: the window, with a usual frame 8 pixels
    // wider, moves left just enough, and not up. The real screen keeps it
    // at its place (the x11 tests).
    QCOMPARE(form_->screen()->availableGeometry(), QRect(0, 0, 800, 800));
    QCOMPARE(form_->pos(), QPoint(800 - 749 - 8, 114));
    const Qt::WindowFlags flags = form_->windowFlags();
    // WindowType_Mask keeps only the window-type bits and drops the hint flags, so the type must
    // be exactly Tool and not a type that merely shares some of its bits.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(form_->windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    QCOMPARE(QApplication::windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    // Both icons carry a single 32x32 size, but the keys differ: the window's icon is its own, not
    // the application's icon passed on.
    QVERIFY(form_->windowIcon().cacheKey() != QApplication::windowIcon().cacheKey());
    // Screen readers take it for a window, not a filler.
    QCOMPARE(QAccessible::queryAccessibleInterface(form_.get())->role(),
             QAccessible::Window);
    // A tool window does not end the program by default; this one must.
    QVERIFY(form_->testAttribute(Qt::WA_QuitOnClose));
  }

  // The designed place where the window fits; otherwise moved just enough
  // into the available area, title bar first where even that is too small.
  void fittedWindowPosition_data() {
    // Cases take the outer frame in its designed place and an available area, and give the
    // top-left corner to move the frame to.
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("position");
    const QRect screen(0, 0, 1280, 800);
    QTest::newRow("fits: stays")
        << QRect(192, 114, 757, 383) << screen << QPoint(192, 114);
    QTest::newRow("fits exactly: stays")
        << QRect(523, 417, 757, 383) << screen << QPoint(523, 417);
    // 192 + 752 = 944 passes the area's right edge at 853, so x becomes 853 - 752 = 101. 114 + 371
    // = 485 stays within 517, so y is kept.
    QTest::newRow("1280x800 at 1.5: moved left only")
        << QRect(192, 114, 752, 371) << QRect(0, 0, 853, 517) << QPoint(101, 114);
    // 114 + 383 = 497 passes 400, so y becomes 400 - 383 = 17. The width fits, so x stays at 192.
    QTest::newRow("a short screen: moved up")
        << QRect(192, 114, 757, 383) << QRect(0, 0, 1024, 400) << QPoint(192, 17);
    QTest::newRow("a panel on the left: moved right")
        << QRect(192, 114, 757, 383) << QRect(240, 0, 1040, 800) << QPoint(240, 114);
    // The frame is 757 wide, wider than the 640 area, so it goes to the area's left edge, 1280.
    // Its height passes 480 at 114 + 383 = 497, so y becomes 480 - 383 = 97.
    QTest::newRow("a second screen to the right")
        << QRect(192, 114, 757, 383) << QRect(1280, 0, 640, 480) << QPoint(1280, 97);
    // Neither size fits, so the title bar is kept reachable by putting the corner on the area's
    // own top-left, (0, 24).
    QTest::newRow("larger than the area: its top-left corner")
        << QRect(192, 114, 757, 383) << QRect(0, 24, 640, 300) << QPoint(0, 24);
  }

  void fittedWindowPosition() {
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, position);
    QCOMPARE(descent::FittedWindowPosition(frame, available), position);
  }

  // Geometries are in the form's coordinates. The test also requires every control to be a direct
  // child of the form.
  void controlGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Image1") << "Image1" << QRect(0, 0, 749, 349);
    QTest::newRow("Label1") << "Label1" << QRect(397, 275, 252, 57);
    QTest::newRow("Label2") << "Label2" << QRect(8, 258, 113, 19);
    QTest::newRow("Label3") << "Label3" << QRect(8, 290, 113, 19);
    QTest::newRow("Label4") << "Label4" << QRect(224, 226, 161, 21);
    QTest::newRow("Label5") << "Label5" << QRect(224, 290, 161, 21);
    QTest::newRow("Label6") << "Label6" << QRect(163, 258, 41, 19);
    QTest::newRow("Label7") << "Label7" << QRect(163, 290, 41, 19);
    QTest::newRow("ComboBox1") << "ComboBox1" << QRect(224, 248, 161, 21);
    QTest::newRow("Button1") << "Button1" << QRect(664, 312, 75, 25);
    QTest::newRow("ComboBox2") << "ComboBox2" << QRect(224, 312, 161, 21);
    QTest::newRow("Edit1") << "Edit1" << QRect(123, 256, 38, 21);
    QTest::newRow("Edit2") << "Edit2" << QRect(123, 288, 38, 21);
  }

  void controlGeometry() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    const auto* control = form_->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->parentWidget(), form_.get());
    QCOMPARE(control->geometry(), geometry);
  }

  // Every text control's font, resolved to what is installed: the window's
  // names map to the metric-compatible Liberation fonts.
  void fonts_data() {
    // QFontInfo reports the font actually matched among installed fonts, not the one asked for.
    // The family names therefore depend on the Liberation fonts being installed.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    for (const char* bold12 : {"Label2", "Label3", "Label4", "Label5", "Label6", "Label7",
                               "ComboBox1", "ComboBox2", "Button1"})
      QTest::newRow(bold12) << bold12 << QStringLiteral("Liberation Sans") << 12 << true;
    QTest::newRow("Label1, the report")
        << QStringLiteral("Label1") << QStringLiteral("Liberation Serif") << 12 << true;
    // The two speed fields keep the window's font, 11 pixels and not bold, unlike the bold
    // 12-pixel captions, lists and button.
    for (const char* uses_window_font : {"Edit1", "Edit2"})
      QTest::newRow(uses_window_font)
          << uses_window_font << QStringLiteral("Liberation Sans") << 11 << false;
  }

  void fonts() {
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    auto* control = form_->findChild<QWidget*>(name);
    // Style and palette fonts are resolved when a widget is polished. Polishing first makes font()
    // give what the control will draw with, even though the window is never shown here.
    control->ensurePolished();
    const QFontInfo font(control->font());
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pixelSize(), pixels);
    QCOMPARE(font.bold(), bold);
  }

  void captions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("buddy");
    QTest::addColumn<QString>("spoken");
    // The two unit captions have no buddy. An empty buddy skips the accessibility checks for them.
    struct Case {
      const char* name;
      const char* text;
      const char* buddy;
      const char* spoken;
    };
    for (const Case& row :
         {Case{"Label2", "V вертикальная", "Edit1", "V вертикальная, м/сек"},
          Case{"Label3", "V приборная", "Edit2", "V приборная, км/ч"},
          Case{"Label4", "Эшелон начала снижения", "ComboBox1", "Эшелон начала снижения"},
          Case{"Label5", "Эшелон конца снижения", "ComboBox2", "Эшелон конца снижения"},
          Case{"Label6", "м/сек", "", ""}, Case{"Label7", "км/ч", "", ""}})
      QTest::newRow(row.name) << QString::fromUtf8(row.name)
                              << QString::fromUtf8(row.text)
                              << QString::fromUtf8(row.buddy)
                              << QString::fromUtf8(row.spoken);
  }

  // Captions: centred, opaque in the window's button-face colour, never
  // taking the focus; the four field captions label their fields for screen
  // readers, which announce a field by its caption and unit, and a level
  // list by its caption with its text as its value (Qt's own interface would
  // name it by its value).
  void captions() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, buddy);
    QFETCH(QString, spoken);
    const auto* caption = form_->findChild<QLabel*>(name);
    QCOMPARE(caption->text(), text);
    QCOMPARE(caption->alignment(), Qt::AlignCenter);
    QVERIFY(caption->autoFillBackground());
    QCOMPARE(caption->palette().color(QPalette::Window),
             form_->palette().color(QPalette::Button));
    QCOMPARE(caption->focusPolicy(), Qt::NoFocus);
    if (!buddy.isEmpty()) {
      QWidget* field = form_->findChild<QWidget*>(buddy);
      QCOMPARE(caption->buddy(), field);
      QAccessibleInterface* labelled = QAccessible::queryAccessibleInterface(field);
      QCOMPARE(labelled->text(QAccessible::Name), spoken);
      // Only the level lists are combo boxes. For them the spoken value must follow the edit text,
      // checked with a text set directly after the form was built.
      if (auto* level = qobject_cast<QComboBox*>(field)) {
        QCOMPARE(labelled->role(), QAccessible::ComboBox);
        level->setEditText(QStringLiteral("9100"));
        QCOMPARE(labelled->text(QAccessible::Value), QStringLiteral("9100"));
      } else {
        QCOMPARE(labelled->role(), QAccessible::EditableText);
      }
      // Screen readers on Linux take a field's label from this relation.
      bool related = false;
      // relations() gives pairs of an interface and its relation flags. The caption only has to
      // appear among the Label relations, wherever it comes in the list.
      for (const auto& [other, relation] : labelled->relations(QAccessible::Label))
        related |= other->object() == caption;
      QVERIFY(related);
    }
  }

  void initialFields() {
    // The report panel starts hidden and empty. It only appears after the first calculation, as
    // successShowsReport shows.
    QVERIFY(!form_->Label1->isVisibleTo(form_.get()));
    QVERIFY(form_->Label1->text().isEmpty());
    QCOMPARE(form_->Label1->palette().color(QPalette::Window), kSkyBlue);
    QCOMPARE(form_->Label1->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QCOMPARE(form_->Label1->textFormat(), Qt::PlainText);
    QCOMPARE(form_->Button1->text(), QStringLiteral("Посчитать"));
    QCOMPARE(
        QAccessible::queryAccessibleInterface(form_->Button1)->text(QAccessible::Name),
        QStringLiteral("Посчитать"));
    QCOMPARE(form_->Edit1->text(), QStringLiteral("0"));
    QCOMPARE(form_->Edit2->text(), QStringLiteral("0"));
    for (QComboBox* level : {form_->ComboBox1, form_->ComboBox2}) {
      QCOMPARE(level->currentText(), kInitialLevel);
      // -1 means the edit text matches no item; the initial text is typed into the edit part
      // rather than picked.
      QCOMPARE(level->currentIndex(), -1);
      QCOMPARE(Items(level), kLevels);
      QVERIFY(level->isEditable());
      QCOMPARE(level->maxVisibleItems(), 8);
      // NoInsert keeps typed or confirmed text out of the list. The Items comparisons in the key
      // tests rely on this.
      QCOMPARE(level->insertPolicy(), QComboBox::NoInsert);
    }
  }

  void focusStartsInStartLevelWithTextSelected() {
    ShowActive();
    QVERIFY(form_->ComboBox1->hasFocus());
    // Initial focus selects the whole initial level, so the first keys typed replace it rather
    // than append to it.
    QCOMPARE(form_->ComboBox1->lineEdit()->selectedText(), kInitialLevel);
    // Typing replaces the selected text.
    QTest::keyClicks(QApplication::focusWidget(), "77");
    QCOMPARE(form_->ComboBox1->currentText(), QStringLiteral("77"));
  }

  // Tab goes round ComboBox1, Button1, ComboBox2, Edit1, Edit2; Shift+Tab
  // back. A field entered by the keyboard has its whole text selected.
  void tabOrder() {
    ShowActive();
    const std::vector<QWidget*> order = {form_->ComboBox1, form_->Button1,
                                         form_->ComboBox2, form_->Edit1, form_->Edit2};
    // Focus starts in ComboBox1 (order[0]). The index step % size makes the fifth Tab wrap back to
    // ComboBox1, which closes the loop.
    for (std::size_t step = 1; step <= order.size(); ++step) {
      Press(Qt::Key_Tab);
      QWidget* expected = order[step % order.size()];
      QCOMPARE(QApplication::focusWidget(), expected);
    }
    // Counts step down from 4 to 0. Each Shift+Tab from the previous position must land on
    // order[step], so the walk goes Edit2, Edit1, ComboBox2, Button1, ComboBox1.
    for (std::size_t step = order.size(); step-- > 0;) {
      Press(Qt::Key_Backtab);
      QCOMPARE(QApplication::focusWidget(), order[step]);
    }
    const std::vector<std::pair<QWidget*, QLineEdit*>> fields = {
        {form_->ComboBox1, form_->ComboBox1->lineEdit()},
        {form_->ComboBox2, form_->ComboBox2->lineEdit()},
        {form_->Edit1, form_->Edit1},
        {form_->Edit2, form_->Edit2}};
    for (const auto& [field, line] : fields) {
      while (QApplication::focusWidget() != field) Press(Qt::Key_Tab);
      QCOMPARE(line->selectedText(), line->text());
    }
  }

  void arrowKeysOnButtonMoveFocus_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("focused");
    QTest::newRow("Right goes forward") << Qt::Key_Right << "ComboBox2";
    QTest::newRow("Down goes forward") << Qt::Key_Down << "ComboBox2";
    QTest::newRow("Left goes back") << Qt::Key_Left << "ComboBox1";
    QTest::newRow("Up goes back") << Qt::Key_Up << "ComboBox1";
  }

  void arrowKeysOnButtonMoveFocus() {
    QFETCH(Qt::Key, key);
    QFETCH(QString, focused);
    ShowActive();
    // One Tab from the initial focus reaches Button1, as the tab order gives. The arrow keys then
    // act like Tab and Shift+Tab around the button.
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form_->Button1);
    Press(key);
    auto* field = form_->findChild<QComboBox*>(focused);
    QCOMPARE(QApplication::focusWidget(), field);
    // The field reached with an arrow key also gets its whole text selected, as with Tab.
    QCOMPARE(field->lineEdit()->selectedText(), kInitialLevel);
    QVERIFY(!form_->Label1->isVisible());
  }

  // In a field the arrow keys keep their editing role.
  void arrowKeysInFieldEdit() {
    ShowActive();
    // Mouse focus avoids selecting the text, so Left moves the cursor from 2 to 1 instead of
    // collapsing a selection.
    form_->Edit1->setFocus(Qt::MouseFocusReason);
    form_->Edit1->setText(QStringLiteral("12"));
    form_->Edit1->setCursorPosition(2);
    Press(Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), form_->Edit1);
    QCOMPARE(form_->Edit1->cursorPosition(), 1);
  }

  void mouseClickInEditDoesNotSelect() {
    ShowActive();
    // (30, 10) lies inside Edit1's 38 x 21 box, so the click lands in the field's text area.
    QTest::mouseClick(form_->Edit1, Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(QApplication::focusWidget(), form_->Edit1);
    QVERIFY(form_->Edit1->selectedText().isEmpty());
  }

  void completion_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    struct Case {
      const char* why;
      const char* typed;
      const char* text;
      const char* selected;
    };
    for (const Case& row : {
             // Completion fills in the rest of the first matching item and selects the added part.
             // Typing "1" gives 13100 with "3100" selected. "14" matches no item, since 14100 is
             // not in the list, so the text stays as typed with nothing selected.
             Case{"the first item beginning with 1", "1", "13100", "3100"},
             Case{"11600 comes before 11100", "11", "11600", "600"},
             Case{"completes as typing goes on", "101", "10100", "00"},
             Case{"one digit", "9", "9600", "600"},
             Case{"a whole item", "4200", "4200", ""},
             Case{"typing replaces the completion", "14", "14", ""},
             Case{"no item matches", "77", "77", ""},
             Case{"not a number at all", "abc", "abc", ""},
         })
      QTest::newRow(row.why) << QString::fromUtf8(row.typed)
                             << QString::fromUtf8(row.text)
                             << QString::fromUtf8(row.selected);
  }

  void completion() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    ShowActive();
    // ComboBox1 has the focus with its initial text selected, so the first key replaces 14100.
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QCOMPARE(form_->ComboBox1->currentText(), text);
    QCOMPARE(form_->ComboBox1->lineEdit()->selectedText(), selected);
    // The count staying at kLevels.size() shows that typing never adds an item.
    QCOMPARE(form_->ComboBox1->count(), kLevels.size());
  }

  // Enter in an opened list keeps what the edit part shows: the list opens
  // at the item the text is (as typing completed it), or at no item, never
  // at the first item or one picked before.
  void enterInOpenedListKeepsTheText_data() {
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("current");
    // 14100 is no item, so the list opens at row -1. Enter then keeps 14100 rather than taking the
    // first item, 13100.
    QTest::newRow("at start") << ""
                              << ""
                              << "14100" << -1;
    // 9100 is row 7 in kLevels. The earlier pick of 13100 (row 0) must not decide the row the list
    // opens at.
    QTest::newRow("a typed level after a pick") << "13100"
                                                << "9100"
                                                << "9100" << 7;
    QTest::newRow("a completed level") << ""
                                       << "91"
                                       << "9100" << 7;
    QTest::newRow("a level not in the list after a pick") << "12100"
                                                          << "77"
                                                          << "77" << -1;
  }

  void enterInOpenedListKeepsTheText() {
    QFETCH(QString, picked);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, current);
    ShowActive();
    QComboBox* const level = form_->ComboBox1;
    // findText gives the picked item's row. Making it current sets the stale pick that the opened
    // list must ignore.
    if (!picked.isEmpty()) level->setCurrentIndex(level->findText(picked));
    // Selecting everything makes the typed keys replace the text rather than add to it.
    level->lineEdit()->selectAll();
    if (!typed.isEmpty()) QTest::keyClicks(QApplication::focusWidget(), typed);
    // Alt+Down opens the drop-down list on the focused combo box.
    Press(Qt::Key_Down, Qt::AltModifier);
    QVERIFY(level->view()->isVisible());
    QCOMPARE(level->view()->currentIndex().row(), current);
    Press(Qt::Key_Return);
    QVERIFY(!level->view()->isVisible());
    QCOMPARE(level->currentText(), text);
    QCOMPARE(Items(level), kLevels);
  }

  // Enter in a field does not calculate, and the lists never take in what
  // is typed; Esc on the button does nothing either.
  void keysThatDoNotCalculate_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Return in ComboBox1") << "ComboBox1" << Qt::Key_Return;
    QTest::newRow("Enter in ComboBox2") << "ComboBox2" << Qt::Key_Enter;
    QTest::newRow("Return in Edit1") << "Edit1" << Qt::Key_Return;
    QTest::newRow("Enter in Edit2") << "Edit2" << Qt::Key_Enter;
    QTest::newRow("Esc on the button") << "Button1" << Qt::Key_Escape;
  }

  void keysThatDoNotCalculate() {
    QFETCH(QString, focused);
    QFETCH(Qt::Key, key);
    ShowActive();
    // These fields make a valid calculation (the "typed level not in the list" success). If a key
    // did calculate, Label1 would show, which the test rules out.
    SetFields("10000", "4200", "10", "500");
    auto* field = form_->findChild<QWidget*>(focused);
    // Tab focus here matches how a user would reach the field with the keyboard.
    field->setFocus(Qt::TabFocusReason);
    Press(key);
    QVERIFY(!form_->Label1->isVisible());
    QVERIFY(reports_.empty());
    // 10000 is not an item. Enter must neither complete it into one nor add it to either list.
    QCOMPARE(form_->ComboBox1->currentText(), QStringLiteral("10000"));
    QCOMPARE(Items(form_->ComboBox1), kLevels);
    QCOMPARE(Items(form_->ComboBox2), kLevels);
  }

  void buttonKeysCalculate_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("Enter") << Qt::Key_Enter;
    QTest::newRow("Space") << Qt::Key_Space;
  }

  void buttonKeysCalculate() {
    QFETCH(Qt::Key, key);
    ShowActive();
    // The first worked example. The rows here agree with a time of level difference over vertical
    // speed: (10100 - 4200) / 10 = 590 s, which the report shows as 9 min 50 s.
    SetFields("10100", "4200", "10", "500");
    form_->Button1->setFocus(Qt::TabFocusReason);
    Press(key);
    QVERIFY(form_->Label1->isVisible());
    QCOMPARE(form_->Label1->text(), kFirstExampleShown);
  }

  void successShowsReport_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("shown");
    QTest::newRow("first worked example")
        << QStringList{"10100", "4200", "10", "500"} << kFirstExampleShown;
    QTest::newRow("levels 14100 and 900") << QStringList{"14100", "900", "15", "550"}
                                          << "Время снижения  - 14 мин  40 сек\n\n"
                                             "Пройденный путь составит  - 200 км";
    QTest::newRow("a typed level not in the list")
        << QStringList{"10000", "4200", "10", "500"}
        << "Время снижения  - 9 мин  40 сек\n\nПройденный путь составит  - 91 км";
    // Swapping the levels gives a climb of 5900 m. The report is the same as for the descent, so
    // only the size of the difference counts.
    QTest::newRow("a climb shows the magnitudes")
        << QStringList{"4200", "10100", "10", "500"} << kFirstExampleShown;
  }

  // A success shows the panel with the report, its carriage returns shown as
  // line breaks; a second success replaces the first report.
  void successShowsReport() {
    QFETCH(QStringList, fields);
    QFETCH(QString, shown);
    // Equal levels give zero time and distance. This first report must be replaced by the second
    // rather than added to.
    SetFields("6000", "6000", "5", "400");
    // Called directly on a window that was never shown. That is why visibility is checked with
    // isVisibleTo the form.
    form_->Button1Click();
    QVERIFY(form_->Label1->isVisibleTo(form_.get()));
    QCOMPARE(form_->Label1->text(), QStringLiteral("Время снижения  - 0 мин  0 сек\n\n"
                                                   "Пройденный путь составит  - 0 км"));
    SetFields(fields[0], fields[1], fields[2], fields[3]);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(form_->Label1->text(), shown);
    QCOMPARE(
        QAccessible::queryAccessibleInterface(form_->Label1)->text(QAccessible::Name),
        shown);
    // A success reports no failure at all.
    QVERIFY(reports_.empty());
  }

  // A failure reaches the application's error report with the full stop
  // rule applied, and leaves a hidden panel hidden.
  void failureReports_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("report");
    // The initial speeds are zeros and the levels are equal, so the calculation divides zero by
    // zero.
    QTest::newRow("the initial texts: zero by zero")
        << QStringList{"14100", "14100", "0", "0"} << "Invalid floating point operation.";
    QTest::newRow("a start level that is not a number")
        << QStringList{"abc", "4200", "10", "500"}
        << "'abc' is not a valid floating point value.";
    QTest::newRow("markup is just text")
        << QStringList{"<b>x</b>", "4200", "10", "500"}
        << "'<b>x</b>' is not a valid floating point value.";
    QTest::newRow("an empty indicated airspeed")
        << QStringList{"10100", "4200", "10", ""} << "'' is not a valid integer value.";
    // Edit2 is read before Edit1, so a swap of the two would show here.
    QTest::newRow("both speeds bad: the indicated airspeed is named")
        << QStringList{"10100", "4200", "v", "i"} << "'i' is not a valid integer value.";
    QTest::newRow("texts are not trimmed") << QStringList{"10100", "4200", "10", "500 "}
                                           << "'500 ' is not a valid integer value.";
    // A vertical speed of 10 with an indicated airspeed of 0 gives division by zero, so the
    // airspeed is used as a divisor.
    QTest::newRow("a zero airspeed")
        << QStringList{"10100", "4200", "10", "0"} << "Floating point division by zero.";
  }

  void failureReports() {
    QFETCH(QStringList, fields);
    QFETCH(QString, report);
    ShowActive();
    SetFields(fields[0], fields[1], fields[2], fields[3]);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    // Exactly one report per failed click; the report callback must not be called twice.
    QCOMPARE(reports_.size(), std::size_t{1});
    QCOMPARE(reports_[0], report);
    // The form is fresh, so the panel was hidden before the click, and it stays hidden and empty
    // after it.
    QVERIFY(!form_->Label1->isVisible());
    QVERIFY(form_->Label1->text().isEmpty());
    // The window goes on as before, its fields as the user left them.
    QCOMPARE(form_->Edit1->text(), fields[2]);
    // A valid calculation right after the failure must succeed and add no further report.
    SetFields("10100", "4200", "10", "500");
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(form_->Label1->text(), kFirstExampleShown);
    QCOMPARE(reports_.size(), std::size_t{1});
  }

  // Whatever lands in a field, pasted or set, ends in a failure whose
  // message quotes it whole: a megabyte, control characters and NUL,
  // right-to-left and combining characters, text that looks like markup.
  void hostileInput_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("report");
    // 1 << 20 = 1048576 characters. QLineEdit's default maximum length is 32767, so the whole-text
    // comparisons below only hold if the form's fields accept longer text.
    const QString megabyte(1 << 20, u'7');
    const QString level = QStringLiteral("' is not a valid floating point value.");
    const QString speed = QStringLiteral("' is not a valid integer value.");
    // The first column picks the field by index into hostileInput's array: 0 and 1 are the level
    // lists' edit parts, 2 is Edit1 and 3 is Edit2.
    QTest::newRow("a megabyte pasted into ComboBox1")
        << 0 << megabyte << true << "'" + megabyte + level;
    QTest::newRow("a megabyte pasted into ComboBox2")
        << 1 << megabyte << true << "'" + megabyte + level;
    QTest::newRow("a megabyte pasted into Edit1")
        << 2 << megabyte << true << "'" + megabyte + speed;
    QTest::newRow("a megabyte pasted into Edit2")
        << 3 << megabyte << true << "'" + megabyte + speed;
    // The stored report keeps the NUL as it is. Turning control characters into names such as
    // <NUL> belongs to the box, not to ErrorReportText.
    const QString nul = QStringLiteral("5") + QChar(0) + QStringLiteral("0");
    QTest::newRow("a NUL in a speed") << 3 << nul << false << "'" + nul + speed;
    // The leading tab is kept in the quote, since field texts are never trimmed.
    const QString controls = QStringLiteral("\t10100\x01\x1b\x7f");
    QTest::newRow("control characters in a level")
        << 0 << controls << false << "'" + controls + level;
    // Arabic-Indic digits are not read as a number, so the level is reported as not a valid value.
    const QString arabic = QString::fromUtf8("١٠١٠٠");
    QTest::newRow("Arabic-Indic digits") << 0 << arabic << true << "'" + arabic + level;
    const QString hebrew = QString::fromUtf8("\u202Eשלום 500");
    QTest::newRow("a right-to-left override")
        << 3 << hebrew << true << "'" + hebrew + speed;
    const QString combining = QString::fromUtf8("10\u0301100");
    QTest::newRow("a combining accent")
        << 1 << combining << true << "'" + combining + level;
    const QString markup = QStringLiteral("<img src=x>&lt;b&gt;");
    QTest::newRow("markup and entities") << 2 << markup << true << "'" + markup + speed;
  }

  void hostileInput() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(bool, paste);
    QFETCH(QString, report);
    ShowActive();
    SetFields("10100", "4200", "10", "500");
    QLineEdit* const fields[] = {form_->ComboBox1->lineEdit(),
                                 form_->ComboBox2->lineEdit(), form_->Edit1,
                                 form_->Edit2};
    QLineEdit* const edit = fields[field];
    if (paste) {
      // Pasting with the clipboard and Ctrl+V goes through the line edit's own paste path, unlike
      // setText. The selection makes the paste replace the earlier valid text.
      QApplication::clipboard()->setText(text);
      edit->setFocus(Qt::MouseFocusReason);
      edit->selectAll();
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
      edit->setText(text);
    }
    // The field must hold exactly what was pasted or set, with nothing cut or changed, before the
    // calculation runs.
    QCOMPARE(edit->text(), text);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(reports_.size(), std::size_t{1});
    QCOMPARE(reports_[0], report);
    QVERIFY(!form_->Label1->isVisible());
    // The window goes on: the next calculation works.
    SetFields("10100", "4200", "10", "500");
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(form_->Label1->text(), kFirstExampleShown);
  }

  void failureAfterSuccessLeavesEmptyPanel() {
    ShowActive();
    SetFields("10100", "4200", "10", "500");
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QVERIFY(form_->Label1->isVisible());
    // A vertical speed of 0 makes this calculation fail with division by zero after a successful
    // one.
    SetFields("9600", "3000", "0", "480");
    form_->Button1->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Space);
    QCOMPARE(reports_.size(), std::size_t{1});
    QCOMPARE(reports_[0], QStringLiteral("Floating point division by zero."));
    // Unlike a failure on a fresh form, the panel that was shown stays visible but is emptied.
    QVERIFY(form_->Label1->isVisible());
    QVERIFY(form_->Label1->text().isEmpty());
    // An empty panel is an even sky-blue box.
    const QImage screen = Screen();
    // Samples every fourth pixel across Label1's box (397, 275, 252 x 57). No leftover text or
    // background picture may show through.
    for (int y = 275; y < 275 + 57; y += 4)
      for (int x = 397; x < 397 + 252; x += 4)
        QCOMPARE(screen.pixelColor(x, y), kSkyBlue);
  }

  // The picture lies under everything, drawn at its natural size; the
  // captions and the shown panel are opaque boxes over it.
  void drawing() {
    // The background is decoded only when first painted. Until then nothing has been decoded.
    QVERIFY(!form_->Image1->IsDecoded());
    SetFields("10100", "4200", "10", "500");
    // A successful calculation shows the panel before the grab, so the grab also checks the
    // panel's drawing.
    form_->Button1Click();
    const QImage screen = Screen();
    QVERIFY(form_->Image1->IsDecoded());

    const descent::JpegPicture picture(
        QResource(QStringLiteral(":/background.jpg")).uncompressedData());
    QCOMPARE(picture.size(), QSize(750, 350));
    // Everything above y = 226, the top of Label4 and the highest control, is picture only. The
    // screen there must equal the decoded picture, unscaled and clipped from 750 x 350 to the
    // 749-pixel window.
    const QRect above_controls(0, 0, 749, 226);
    QCOMPARE(screen.copy(above_controls), picture.Decode().copy(above_controls));

    const QColor button_face = form_->palette().color(QPalette::Button);
    for (const QLabel* caption : {form_->Label2, form_->Label3, form_->Label4,
                                  form_->Label5, form_->Label6, form_->Label7}) {
      const QRect box = caption->geometry();
      // QRect::bottomRight() is the last pixel inside the box (x + width - 1, y + height - 1).
      // Both corners must therefore be covered by the caption's own colour.
      QCOMPARE(screen.pixelColor(box.topLeft()), button_face);
      QCOMPARE(screen.pixelColor(box.bottomRight()), button_face);
    }
    const QRect panel = form_->Label1->geometry();
    QCOMPARE(screen.pixelColor(panel.topLeft()), kSkyBlue);
    QCOMPARE(screen.pixelColor(panel.bottomRight()), kSkyBlue);
    // The report's text is drawn inside the panel, from its top-left corner.
    const QImage first_line = screen.copy(panel.x(), panel.y(), 40, 16);
    bool text_drawn = false;
    for (int y = 0; y < first_line.height(); ++y)
      for (int x = 0; x < first_line.width(); ++x)
        text_drawn |= first_line.pixelColor(x, y) != kSkyBlue;
    QVERIFY(text_drawn);
  }

  // Levels are read and reports written with the system locale's separator.
  // This runs under the C locale and again under a Russian one (the
  // window_test_ru test), where "10100,0" is the number and "10100.0" not.
  void readsWithTheSystemSeparator() {
    const QString point = QLocale::system().decimalPoint();
    // The Russian locale must give a comma. Under any other locale, whatever the system reports is
    // the separator used.
    if (qEnvironmentVariable("LC_ALL").startsWith("ru_"))
      QCOMPARE(point, QStringLiteral(","));
    QCOMPARE(QString::fromStdString(std::string(form_->Separator().Text())), point);
    // The separator that is not the system's must be rejected, and the report quotes it as typed.
    const QString other = point == "," ? "." : ",";
    SetFields("10100" + point + "0", "4200", "10", "500");
    form_->Button1Click();
    QCOMPARE(form_->Label1->text(), kFirstExampleShown);
    SetFields("10100" + other + "0", "4200", "10", "500");
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(reports_, std::vector<QString>{"'10100" + other +
                                            "0' is not a valid floating point value."});
    // A locale change takes the system's separator afresh (here the same).
    QEvent change(QEvent::LocaleChange);
    // A LocaleChange event makes the form read the system separator again. Here the locale stays
    // the same, so the separator must equal what SystemDecimalSeparator() gives.
    QApplication::sendEvent(form_.get(), &change);
    QCOMPARE(form_->Separator(), descent::SystemDecimalSeparator());
  }

  // Closing the window ends the application's event loop with status 0 (a
  // tool window would not end it without being told to).
  void closingEndsTheProgram() {
    ShowActive();
    // The close is queued so that it runs only once exec() has started the event loop it is meant
    // to end.
    QTimer::singleShot(0, form_.get(), [this] { form_->close(); });
    QTimer give_up;
    give_up.setSingleShot(true);
    // If closing fails to end the loop, this ends it with 1 after 5000 ms. The test then fails on
    // the status rather than hanging.
    connect(&give_up, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    give_up.start(5000);
    QCOMPARE(QApplication::exec(), 0);
  }
};

// The DescentApplication is built before the test object, so QApplication exists for every widget
// the slots make.
int main(int argc, char* argv[]) {
  descent::DescentApplication application(argc, argv);
  WindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
