#include "Desktop/DailyTrigger.h"

namespace {
constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
}

QDateTime DailyTrigger::fireDateOn(QDate day, const QTimeZone& zone) const {
  if (!zone.isValid()) return QDateTime(day, timeOfDay());
  // The reading as if it were UTC; the real instant is that less the zone's
  // offset at the instant. Around a transition two offsets are in play: the
  // one before and the one after. Each candidate is kept only when the zone
  // really has that offset there, so Qt's own choice for a skipped or doubled
  // time never matters.
  const qint64 reading = QDateTime(day, timeOfDay(), QTimeZone::utc()).toMSecsSinceEpoch();
  const auto offsetAt = [&zone](qint64 ms) {
    return qint64(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()))) * 1000;
  };
  const qint64 before = offsetAt(reading - kDayMs);
  const qint64 after = offsetAt(reading + kDayMs);
  std::optional<qint64> first;
  for (const qint64 offset : {before, after}) {
    const qint64 instant = reading - offset;
    if (offsetAt(instant) == offset && (!first || instant < *first)) first = instant;
  }
  if (first) return QDateTime::fromMSecsSinceEpoch(*first, zone);
  // Skipped: the clock jumps over the time at the transition between the two.
  const QDateTime gapStart = QDateTime::fromMSecsSinceEpoch(reading - std::max(before, after) - 1, QTimeZone::utc());
  const QTimeZone::OffsetData transition = zone.nextTransition(gapStart);
  if (transition.atUtc.isValid()) return transition.atUtc.toTimeZone(zone);
  return QDateTime(day, timeOfDay(), zone);
}

QDateTime DailyTrigger::nextFireDate(const QDateTime& moment, QDate skippedDay) const {
  const QTimeZone zone = moment.timeZone();
  const QDate today = moment.toTimeZone(zone).date();
  for (QDate day = today.addDays(-1); day <= today.addDays(2); day = day.addDays(1)) {
    if (day == skippedDay) continue;
    const QDateTime fire = fireDateOn(day, zone);
    if (fire > moment) return fire;
  }
  return fireDateOn(today.addDays(3), zone);
}

QDateTime DailyTrigger::wallReading(const QDateTime& moment) {
  const QDateTime local = moment.toTimeZone(moment.timeZone());
  return QDateTime(local.date(), local.time(), QTimeZone::utc());
}

std::optional<QDate> DailyTrigger::lastDayPassed(const QDateTime& from, const QDateTime& to) const {
  if (!(from < to)) return std::nullopt;
  QDate day = to.date();
  if (timeOfDay() > to.time()) day = day.addDays(-1);
  if (QDateTime(day, timeOfDay(), QTimeZone::utc()) <= from) return std::nullopt;
  return day;
}
