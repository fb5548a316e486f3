// What a month calendar shows, as its data source answers it: the range of
// months, the rows per page, the calendar system, which days of neighbouring
// months fill the first and last rows, the first weekday and whether months
// keep pages of their own.
#pragma once

#include <QCalendar>
#include <QDateTime>
#include <optional>

struct CalendarConfiguration {
  // Leading days of the previous month in a month's first row.
  enum class InDates { ForAllMonths, ForFirstMonthOnly, Off };
  // Trailing days of the following month after a month's last day.
  enum class OutDates { TillEndOfRow, TillEndOfGrid, Off };
  // Weekdays numbered the way the app stores them: 1 Sunday, 2 Monday, .. 7 Saturday.
  enum class Weekday { Sunday = 1, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

  // The weekday of number n, or none when n lies outside 1..7.
  static std::optional<Weekday> weekdayFromNumber(qint64 n) {
    if (n < 1 || n > 7) return std::nullopt;
    return Weekday(int(n));
  }
  static Qt::DayOfWeek toQtDayOfWeek(Weekday day) {
    // Qt counts Monday 1 .. Sunday 7.
    return Qt::DayOfWeek((int(day) + 5) % 7 + 1);
  }

  // The range runs from the month holding startDate to the month holding endDate.
  QDateTime startDate;
  QDateTime endDate;
  int numberOfRows = 6;  // week rows per page, 1..6
  QCalendar calendar;
  InDates inDates = InDates::ForAllMonths;
  OutDates outDates = OutDates::TillEndOfRow;
  // None: the locale's first weekday.
  std::optional<Weekday> firstDayOfWeek;
  // None: on when there is more than one row, so every month gets pages of its own.
  std::optional<bool> hasStrictBoundaries;
};
