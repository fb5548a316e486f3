// Keeps one timer for the next trigger of a set of daily triggers and says
// which are due, following the wall clock rather than the time the timer
// measures. Every fire, clock change and wake recomputes the next instant
// from the wall clock; nothing polls in between.
//
// A trigger is due when the wall clock passes its time of day, whether it
// runs there, jumps there (the clock set forward, a sleep, a daylight-saving
// or time-zone change) or skips it. A passage over several days counts
// once. Each trigger counts at most once per calendar day, so a clock set
// back a little (or the hour repeated in autumn) does not repeat it; a clock
// set back to an earlier day makes its days count again.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <map>

#include "Desktop/DailyTrigger.h"

class ClockTimer;
class WallClockWatch;

class NotificationScheduler : public QObject {
  Q_OBJECT
 public:
  // watch: what announces clock changes and waking; kept, not owned.
  explicit NotificationScheduler(WallClockWatch* watch, QObject* parent = nullptr);

  // Adds or replaces the trigger named identifier; from now on it counts
  // only passages after this moment.
  void set(const QString& identifier, const DailyTrigger& trigger);
  void remove(const QString& identifier);
  void removeAll();

  // The instant the timer waits for; invalid when nothing is scheduled.
  QDateTime nextFireDate() const { return nextFire_; }

  // Looks at the wall clock now; what the watch's signals and the timer call.
  void check();

 signals:
  // The identifiers whose triggers the wall clock passed, in identifier order.
  void due(const QStringList& identifiers);

 private:
  struct Entry {
    DailyTrigger trigger;
    QDate lastFired;
  };
  void catchUp(QStringList* dueIdentifiers);
  void rearm();

  std::map<QString, Entry> entries_;
  // The wall clock's reading when it was last looked at.
  QDateTime lastReading_;
  QDateTime nextFire_;
  QPointer<ClockTimer> timer_;
};
