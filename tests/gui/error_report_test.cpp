// The application's error report: its title rule, its message box, and the
// catching of failures that escape an event handler.
#include "error_report.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <stdexcept>
#include <vector>

#include "descent_application.h"
#include "failures.h"

namespace {

descent::DescentApplication* App() {
  return static_cast<descent::DescentApplication*>(QCoreApplication::instance());
}

// Fails in its event handler, as Button1Click fails inside a click.
class FailingReceiver : public QObject {
 public:
  explicit FailingReceiver(const std::exception_ptr& failure) : failure_(failure) {}

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) std::rethrow_exception(failure_);
    return QObject::event(event);
  }

 private:
  std::exception_ptr failure_;
};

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
    const auto box =
        descent::MakeErrorReportBox(&owner, QStringLiteral("descent-planner"), text);
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box->windowTitle(), QStringLiteral("descent-planner"));
    QCOMPARE(box->text(), text);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QVERIFY(box->isModal());
    QCOMPARE(box->parentWidget(), &owner);
    QVERIFY(!box->isVisible());
    const auto* shown = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(shown != nullptr);
    QCOMPARE(shown->textFormat(), Qt::PlainText);
    QCOMPARE(shown->text(), text);
  }

  // A failure that leaves an event handler reaches the report, with the full
  // stop rule applied, and does not stop the application.
  void failuresInHandlersAreReported_data() {
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<QString>("report");
    QTest::newRow("a calculation failure")
        << std::make_exception_ptr(descent::EOverflow("Floating point overflow"))
        << "Floating point overflow.";
    QTest::newRow("a message ending in a full stop")
        << std::make_exception_ptr(descent::Exception("Stopped.")) << "Stopped.";
    QTest::newRow("a message ending in a character before the full stop")
        << std::make_exception_ptr(descent::Exception("Stop!")) << "Stop!";
    QTest::newRow("any standard exception")
        << std::make_exception_ptr(std::runtime_error("Программа остановлена"))
        << "Программа остановлена.";
  }

  void failuresInHandlersAreReported() {
    QFETCH(std::exception_ptr, failure);
    QFETCH(QString, report);
    std::vector<QString> titles, texts;
    App()->SetErrorReportShower([&](const QString& title, const QString& text) {
      titles.push_back(title);
      texts.push_back(text);
    });
    FailingReceiver receiver(failure);
    QEvent event(QEvent::User);
    QVERIFY(QCoreApplication::sendEvent(&receiver, &event));
    QCOMPARE(texts, std::vector<QString>{report});
    QCOMPARE(titles, std::vector<QString>{App()->Title()});
    App()->SetErrorReportShower(nullptr);
  }
};

int main(int argc, char* argv[]) {
  descent::DescentApplication application(argc, argv);
  ErrorReportTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "error_report_test.moc"
