// The application's error report: its title rule and its message box, and
// the end of the program when a failure escapes an event handler.
#include "error_report.h"

#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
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

  void displayedReportText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString tail = QStringLiteral("' is not a valid floating point value.");
    QTest::newRow("a short text as it is") << tail << tail;
    QTest::newRow("control characters as their symbols")
        << QString::fromUtf8("'a\tb\rc\nd\x7f' is not a valid integer value.")
        << QString::fromUtf8("'a␉b␍c␊d␡' is not a valid integer value.");
    QTest::newRow("a NUL as its symbol")
        << QStringLiteral("'1") + QChar(0) +
               QStringLiteral("' is not a valid integer value.")
        << QString::fromUtf8("'1␀' is not a valid integer value.");
    QTest::newRow("a megabyte cut in the middle")
        << "'" + QString(1 << 20, u'9') + tail
        << "'" + QString(39, u'9') + QChar(0x2026) + QString(79 - tail.size(), u'9') +
               tail;
    // A cut that would fall inside a surrogate pair moves to keep it whole.
    const QString clef = QString::fromUtf8("\U0001D11E");
    QTest::newRow("no half of a surrogate pair")
        << "'" + clef.repeated(200) + tail
        << "'" + clef.repeated(19) + QChar(0x2026) + clef.repeated(20) + tail;
  }

  void displayedReportText() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(descent::DisplayedReportText(text), shown);
  }

  // A box for a huge quoted text is built at once and fits on the screen.
  void errorReportBoxForAHugeText() {
    QWidget owner;
    const QString text =
        "'" + QString(1 << 20, u'x') + "' is not a valid floating point value.";
    QMessageBox box(&owner);
    descent::SetUpErrorReportBox(box, QStringLiteral("t"), text);
    QVERIFY(box.text().size() <= 120);
    QVERIFY(box.text().endsWith(QStringLiteral("is not a valid floating point value.")));
    const QSize size = box.sizeHint();
    QVERIFY2(size.width() <= 1024 && size.height() <= 600,
             qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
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
        << QString::fromUtf8("'1␀' is not a valid integer value.");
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
