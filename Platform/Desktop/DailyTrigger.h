// A trigger that matches the wall clock every day at one hour and minute,
// the way a calendar trigger repeating on those two components does. It
// answers when it fires next, reading the time of day in the time zone of
// the moment it is asked about, so daylight-saving and time-zone changes
// move the instant with the wall clock.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <optional>

class DailyTrigger {
 public:
  DailyTrigger() = default;
  DailyTrigger(int hour, int minute) : hour_(hour), minute_(minute) {}

  int hour() const { return hour_; }
  int minute() const { return minute_; }
  bool repeats() const { return true; }
  // Hour 0..23 and minute 0..59.
  bool isValid() const { return hour_ >= 0 && hour_ < 24 && minute_ >= 0 && minute_ < 60; }
  QTime timeOfDay() const { return QTime(hour_, minute_); }

  // The first instant on day whose wall-clock reading in zone is at or past
  // the trigger's time. Where the clock skips that time (spring forward) it
  // is the end of the skip; where it passes it twice (fall back), the first.
  QDateTime fireDateOn(QDate day, const QTimeZone& zone) const;

  // The next instant strictly after moment, read in moment's time zone,
  // leaving out the day skippedDay (the day it fired last).
  QDateTime nextFireDate(const QDateTime& moment, QDate skippedDay = {}) const;

  // What the wall clock shows at moment, in moment's time zone, as a date
  // and time of day without a zone (kept as UTC so readings compare as shown).
  static QDateTime wallReading(const QDateTime& moment);

  // The latest day whose trigger time the wall clock passed on its way from
  // reading `from` (excluded) to reading `to` (included), both wallReading()s.
  // None when it passed none, or went back.
  std::optional<QDate> lastDayPassed(const QDateTime& from, const QDateTime& to) const;

  friend bool operator==(const DailyTrigger&, const DailyTrigger&) = default;

 private:
  int hour_ = 0;
  int minute_ = 0;
};
