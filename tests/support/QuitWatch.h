// Counts the quits the application queues for itself (QCoreApplication::quit
// arrives as a queued call), so a test can tell whether closing ended the app.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <utility>

struct QuitWatch : QObject {
  int quits = 0;
  QuitWatch() { QCoreApplication::instance()->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::MetaCall) ++quits;
    return false;
  }
  int take() {
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    return std::exchange(quits, 0);
  }
};
