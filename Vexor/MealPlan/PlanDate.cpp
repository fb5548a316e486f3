#include "PlanDate.h"

#include <QDate>

namespace {
const QString kPlanDateFormat = QStringLiteral("yyyy-MM-dd");
}

QString planDateText(const QDateTime& moment) {
  // A fixed format with a Gregorian calendar and ASCII digits: the texts are
  // compared with each other, so they must not depend on the desktop's
  // language.
  return moment.toLocalTime().date().toString(kPlanDateFormat);
}

std::optional<QDateTime> planDateFromText(const QString& text) {
  const QDate date = QDate::fromString(text, kPlanDateFormat);
  // The parser accepts some near misses (single-digit months, for one); only
  // the exact text the formatter makes names a plan date.
  if (!date.isValid() || date.toString(kPlanDateFormat) != text) return std::nullopt;
  // startOfDay, not 00:00: in zones whose clocks skip midnight the day
  // begins later.
  return date.startOfDay();
}

QDateTime addCalendarDays(const QDateTime& moment, int days) { return moment.toLocalTime().addDays(days); }

QString planDayText(const QDateTime& start, int n) { return planDateText(addCalendarDays(start, n + 1)); }
