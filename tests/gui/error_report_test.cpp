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
#include <string>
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
    const auto box = descent::MakeErrorReportBox(&owner, QStringLiteral("t"), text);
    QVERIFY(box->text().size() <= 120);
    QVERIFY(box->text().endsWith(QStringLiteral("is not a valid floating point value.")));
    const QSize size = box->sizeHint();
    QVERIFY2(size.width() <= 1024 && size.height() <= 600,
             qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
  }

  // A failure that leaves a command reaches the report whole, NUL bytes and
  // all, and the command's caller goes on.
  void failuresInCommandsAreReported() {
    std::vector<QString> texts;
    App()->SetErrorReportShower(
        [&](const QString&, const QString& text) { texts.push_back(text); });
    const std::string quoted(
        "1\0"
        "2",
        3);
    descent::RunCommand([&] { descent::Raise(descent::Failure::kInvalidFloat, quoted); });
    descent::RunCommand([] {});
    App()->SetErrorReportShower(nullptr);
    QCOMPARE(texts, std::vector<QString>{
                        QStringLiteral("'1") + QChar(0) +
                        QStringLiteral("2' is not a valid floating point value.")});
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
