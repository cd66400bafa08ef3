// The application's error report: its title rule and its message box, and
// the end of the program when a failure escapes an event handler.
#include "error_report.h"

#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "descent_application.h"
#include "failures.h"

namespace {

descent::DescentApplication* App() {
  return static_cast<descent::DescentApplication*>(QCoreApplication::instance());
}

// Fails in every event handler it has.
class FailingReceiver : public QObject {
 protected:
  bool event(QEvent*) override { throw std::runtime_error("handler failed"); }
};

struct ShownBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  Qt::WindowModality modality = Qt::NonModal;
  QWidget* owner = nullptr;
};

// Shows the report of `message` as the application does, and reads the box
// that opens before closing it with its OK button.
ShownBox ReportAndRead(std::string_view message) {
  ShownBox shown;
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    shown = {box->windowTitle(),     box->text(),           box->icon(),
             box->standardButtons(), box->windowModality(), box->parentWidget()};
    box->button(QMessageBox::Ok)->click();
  });
  App()->ReportError(message);
  return shown;
}

}  // namespace

class ErrorReportTest : public QObject {
  Q_OBJECT

 private slots:
  void applicationTitle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    struct Case {
      const char* why;
      const char* path;
      const char* title;
    };
    for (const Case& row : {
             Case{"the program", "/usr/bin/descent-planner", "descent-planner"},
             Case{"the first character stays as it is", "C:/Program Files/PROJECT1.EXE",
                  "Project1"},
             Case{"cut at the first dot", "/opt/v1.2/Descent.Planner", "Descent"},
             Case{"a dot in a folder does not count", "/opt/v1.2/Planner", "Planner"},
             Case{"Cyrillic is lowered too", "/usr/bin/ЭШЕЛОН", "Эшелон"},
             Case{"a name that starts with a dot", "/home/u/.planner", ""},
             Case{"no folder", "PLANNER", "Planner"},
             // U+1D400 MATHEMATICAL BOLD CAPITAL A is a surrogate pair in
             // UTF-16; it is one character and stays whole.
             Case{"a first character outside the BMP", "/bin/\U0001D400BC",
                  "\U0001D400bc"},
         })
      QTest::newRow(row.why) << QString::fromUtf8(row.path)
                             << QString::fromUtf8(row.title);
  }

  void applicationTitle() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(descent::ApplicationTitle(path), title);
  }

  void applicationTakesTitleFromItsProgramFile() {
    QCOMPARE(App()->Title(), QStringLiteral("error_report_test"));
  }

  // The box: critical icon, one OK button, the title, the text as plain
  // text (markup typed into a field must show as typed), modal, owned.
  void errorReportBox() {
    QWidget owner;
    const QString text =
        QStringLiteral("'<b>x</b>' is not a valid floating point value.");
    QMessageBox box(&owner);
    descent::SetUpErrorReportBox(box, QStringLiteral("descent-planner"), text);
    QCOMPARE(box.icon(), QMessageBox::Critical);
    QCOMPARE(box.standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.windowTitle(), QStringLiteral("descent-planner"));
    QCOMPARE(box.text(), text);
    QCOMPARE(box.textFormat(), Qt::PlainText);
    QVERIFY(box.isModal());
    QVERIFY(!box.isVisible());
    const auto* shown = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(shown != nullptr);
    QCOMPARE(shown->textFormat(), Qt::PlainText);
    QCOMPARE(shown->text(), text);
  }

  void readableText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a text without controls as it is")
        << QString::fromUtf8("'Эшелон <b>&amp;' is not a valid integer value.")
        << QString::fromUtf8("'Эшелон <b>&amp;' is not a valid integer value.");
    QTest::newRow("the example")
        << QString::fromUtf8("'a\tb\r' is not a valid integer value.")
        << QString::fromUtf8("'a<TAB>b<CR>' is not a valid integer value.");
    QTest::newRow("NUL, the other ASCII controls and DEL")
        << QStringLiteral("'") + QChar(0) + QString::fromUtf8("\x01\n\x1b\x1f\x7f'")
        << QStringLiteral("'<NUL><SOH><LF><ESC><US><DEL>'");
    QTest::newRow("controls beyond ASCII by their code")
        << QString::fromUtf8("'\u0085\u009f\u00a0'")
        << QString::fromUtf8("'<U+0085><U+009F>\u00a0'");
  }

  void readableText() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(descent::ReadableText(text), shown);
  }

  // Lines of at most the width, at spaces or inside a longer word; all of
  // them where they are few enough, otherwise the first and last ones
  // around "…", with every character whole.
  void displayedReportText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("whole");
    const QString tail = QStringLiteral("' is not a valid floating point value.");
    QTest::newRow("85 characters") << "'" + QString(46, u'9') + tail << 20 << true;
    QTest::newRow("words that fit")
        << "'" + QStringLiteral("Эшелон ").repeated(50) + tail << 20 << true;
    QTest::newRow("a word that fits") << "'" + QString(200, u'9') + tail << 20 << true;
    QTest::newRow("words that do not fit")
        << "'" + QStringLiteral("Эшелон ").repeated(200) + tail << 20 << false;
    QTest::newRow("a megabyte") << "'" + QString(1 << 20, u'9') + tail << 20 << false;
    QTest::newRow("a megabyte of words")
        << "'" + QStringLiteral("level ").repeated(1 << 18) + tail << 7 << false;
    // U+1D11E MUSICAL SYMBOL G CLEF is a surrogate pair in UTF-16.
    QTest::newRow("surrogate pairs in a megabyte")
        << "'" + QString::fromUtf8("\U0001D11E").repeated(1 << 19) + tail << 20 << false;
  }

  void displayedReportText() {
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(bool, whole);
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    constexpr int kWidth = 300;
    const QString shown = descent::DisplayedReportText(text, font, kWidth, lines);
    const QStringList shown_lines = shown.split(u'\n');
    for (const QString& line : shown_lines)
      QVERIFY2(metrics.horizontalAdvance(line.trimmed()) <= kWidth, qPrintable(line));
    if (whole) {
      QVERIFY(shown_lines.size() > 1);
      QCOMPARE(QString(shown).remove(u'\n'), text);
      return;
    }
    QCOMPARE(shown_lines.size(), lines);
    const qsizetype cut = shown_lines.indexOf(QString(QChar(0x2026)));
    QCOMPARE(cut, lines / 2);
    QVERIFY(text.startsWith(shown_lines.mid(0, cut).join(QString())));
    QVERIFY(text.endsWith(shown_lines.mid(cut + 1).join(QString())));
    QVERIFY(QString(shown).remove(u'\n').endsWith(
        QStringLiteral("is not a valid floating point value.")));
    for (qsizetype i = 0; i < shown.size(); ++i) {
      if (shown.at(i).isHighSurrogate()) {
        QVERIFY(i + 1 < shown.size() && shown.at(i + 1).isLowSurrogate());
        ++i;
      } else {
        QVERIFY(!shown.at(i).isLowSurrogate());
      }
    }
  }

  // The box shows a text that fits the screen whole, however many
  // characters it has, and a huge one cut so that the box fits the screen.
  void errorReportBoxFitsTheScreen_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");
    const QString tail = QStringLiteral("' is not a valid floating point value.");
    QTest::newRow("85 characters") << "'" + QString(46, u'x') + tail << true;
    QTest::newRow("words over a few lines")
        << "'" + QStringLiteral("level ").repeated(100) + tail << true;
    QTest::newRow("a megabyte") << "'" + QString(1 << 20, u'x') + tail << false;
    QTest::newRow("a megabyte of words")
        << "'" + QStringLiteral("level ").repeated(1 << 18) + tail << false;
  }

  void errorReportBoxFitsTheScreen() {
    QFETCH(QString, text);
    QFETCH(bool, whole);
    QWidget owner;
    QMessageBox box(&owner);
    descent::SetUpErrorReportBox(box, QStringLiteral("t"), text);
    if (whole) QCOMPARE(box.text().remove(u'\n'), text);
    QVERIFY(box.text().remove(u'\n').endsWith(
        QStringLiteral("is not a valid floating point value.")));
    QCOMPARE(box.text().contains(QChar(0x2026)), !whole);
    box.show();
    const QRect screen = box.screen()->availableGeometry();
    QVERIFY2(box.width() <= screen.width() && box.height() <= screen.height(),
             qPrintable(QStringLiteral("%1x%2").arg(box.width()).arg(box.height())));
    box.hide();
  }

  // Every character the box shows for control characters is one its font
  // has, so none is drawn as an empty box.
  void controlCharactersAreDrawn() {
    QString text = QStringLiteral("'");
    for (char16_t code = 0; code < 0x20; ++code) text += QChar(code);
    text += QString::fromUtf8("\x7f\u0085' is not a valid integer value.");
    QWidget owner;
    QMessageBox box(&owner);
    descent::SetUpErrorReportBox(box, QStringLiteral("t"), text);
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label != nullptr);
    QVERIFY(label->text().contains(QStringLiteral("<NUL><SOH>")));
    const QFontMetrics metrics = label->fontMetrics();
    // Line feeds are the box's own, between its lines.
    for (const QChar c : QString(label->text()).remove(u'\n'))
      QVERIFY2(metrics.inFont(c),
               qPrintable(QStringLiteral("U+%1").arg(c.unicode(), 4, 16)));
  }

  // The report as the user sees it: a modal box over the main window, with
  // the stop icon, OK, the application's title and the message with the full
  // stop rule applied, NUL bytes and all.
  void reportShowsTheBox_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("a calculation failure")
        << QByteArray("Floating point overflow") << "Floating point overflow.";
    QTest::newRow("a message ending in a full stop")
        << QByteArray("Stopped.") << "Stopped.";
    QTest::newRow("a message ending before the full stop")
        << QByteArray("Stop!") << "Stop!";
    QTest::newRow("a quoted NUL")
        << QByteArray("'1") + QByteArray(1, '\0') +
               QByteArray("' is not a valid integer value")
        << QStringLiteral("'1<NUL>' is not a valid integer value.");
  }

  void reportShowsTheBox() {
    QFETCH(QByteArray, message);
    QFETCH(QString, text);
    QWidget main_window;
    App()->SetMainWindow(&main_window);
    const ShownBox shown = ReportAndRead(message.toStdString());
    App()->SetMainWindow(nullptr);
    QCOMPARE(shown.title, App()->Title());
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(shown.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(shown.modality, Qt::ApplicationModal);
    QCOMPARE(shown.owner, &main_window);
  }

  // A handler that throws on every event must not open a box for each: the
  // program ends at once with a message, in a child process here.
  void failureEscapingAHandlerEndsTheProgram() {
    std::fflush(nullptr);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
      FailingReceiver receiver;
      for (int i = 0; i < 3; ++i) {
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&receiver, &event);
      }
      std::_Exit(0);  // not reached
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 1);
  }
};

int main(int argc, char* argv[]) {
  descent::DescentApplication application(argc, argv);
  ErrorReportTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "error_report_test.moc"
