/*
 * Turns readings of the wall clock into announcements of due daily triggers, with a single timer.
 * The timer and the watch's signals all lead to check(), where catchUp() holds the span since
 * lastReading_ against each trigger and rearm() then waits for the earliest next one. The due
 * signal comes last, when entries, reading and timer already agree, so a slot may call back into
 * the scheduler.
 */
#include "Desktop/NotificationScheduler.h"

#include <limits>

#include "Core/Clock.h"
#include "Desktop/WallClockWatch.h"

NotificationScheduler::NotificationScheduler(WallClockWatch* watch, QObject* parent) : QObject(parent) {
  lastReading_ = DailyTrigger::wallReading(Clock::instance().now());
  if (watch) {
    connect(watch, &WallClockWatch::clockChanged, this, &NotificationScheduler::check);
    connect(watch, &WallClockWatch::woke, this, &NotificationScheduler::check);
  }
}

void NotificationScheduler::set(const QString& identifier, const DailyTrigger& trigger) {
  // What the others are owed up to now is settled first, so the new one
  // starts counting from now.
  QStringList dueIdentifiers;
  catchUp(&dueIdentifiers);
  entries_[identifier] = Entry{trigger, {}};
  // The old trigger of this name may just have come due; it is replaced now, so it is not
  // announced.
  dueIdentifiers.removeAll(identifier);
  rearm();
  if (!dueIdentifiers.isEmpty()) emit due(dueIdentifiers);
}

void NotificationScheduler::remove(const QString& identifier) {
  entries_.erase(identifier);
  rearm();
}

void NotificationScheduler::removeAll() {
  entries_.clear();
  rearm();
}

void NotificationScheduler::check() {
  QStringList dueIdentifiers;
  catchUp(&dueIdentifiers);
  rearm();
  if (!dueIdentifiers.isEmpty()) emit due(dueIdentifiers);
}

void NotificationScheduler::catchUp(QStringList* dueIdentifiers) {
  const QDateTime reading = DailyTrigger::wallReading(Clock::instance().now());
  // Set back from the 10th to the 8th, a trigger last fired on the 10th is cleared and may fire
  // again, while one last fired on the 8th stays marked for that day.
  if (reading < lastReading_) {
    // Set back: the days it went back over may come again, today excepted.
    for (auto& [identifier, entry] : entries_)
      if (entry.lastFired.isValid() && entry.lastFired > reading.date()) entry.lastFired = {};
  } else {
    for (auto& [identifier, entry] : entries_) {
      const std::optional<QDate> day = entry.trigger.lastDayPassed(lastReading_, reading);
      if (!day || *day == entry.lastFired) continue;
      entry.lastFired = *day;
      dueIdentifiers->append(identifier);
    }
  }
  lastReading_ = reading;
}

void NotificationScheduler::rearm() {
  if (timer_) timer_->invalidate();
  timer_ = nullptr;
  nextFire_ = {};
  const QDateTime now = Clock::instance().now();
  for (const auto& [identifier, entry] : entries_) {
    const QDateTime fire = entry.trigger.nextFireDate(now, entry.lastFired);
    if (!nextFire_.isValid() || fire < nextFire_) nextFire_ = fire;
  }
  if (!nextFire_.isValid()) return;
  // The timer takes an int of milliseconds, so a longer wait is cut to about 24.8 days, and an
  // instant already past gives 0.
  const qint64 wait = std::clamp<qint64>(now.msecsTo(nextFire_), 0, std::numeric_limits<int>::max());
  timer_ = Clock::instance().after(int(wait), this, [this] { check(); });
}
