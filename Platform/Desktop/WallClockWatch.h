// Announces what moves the wall clock under a waiting timer: the clock set
// (by hand, by time synchronisation, a new time zone) and the machine going
// to sleep and waking, during which a timer's monotonic clock stands still.
// This base announces nothing by itself; SystemClockWatch listens to the
// machine, and tests emit the signals around their manual clock.
#pragma once

#include <QObject>

class WallClockWatch : public QObject {
  Q_OBJECT
 public:
  explicit WallClockWatch(QObject* parent = nullptr) : QObject(parent) {}

 signals:
  void clockChanged();
  void aboutToSleep();
  void woke();
};
