// Ends a benchmark program as soon as its window's first paint is done.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdlib>

// Watches for the first paint event. Qt paints a window and all its children
// in one pass and then hands the pixels to the display server, so a zero
// timer started from within the pass fires after the hand-over; the process
// then ends at once, without tearing the window down, so that only the
// start-up is timed.
class FirstPaintExit : public QObject {
 public:
  FirstPaintExit() { QCoreApplication::instance()->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QTimer::singleShot(0, [] { std::_Exit(0); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool seen_ = false;
};
