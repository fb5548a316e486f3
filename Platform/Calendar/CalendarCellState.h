// What a month calendar tells its delegate about one day cell: whether the
// date is selected, the day number to show, where the date lies relative to
// the page's month, and the date itself.
#pragma once

#include <QDateTime>
#include <QString>

struct CalendarCellState {
  enum class MonthPosition {
    ThisMonth,
    PreviousMonthWithinBoundary,
    PreviousMonthOutsideBoundary,
    FollowingMonthWithinBoundary,
    FollowingMonthOutsideBoundary,
  };

  bool isSelected = false;
  QString text;
  MonthPosition dateBelongsTo = MonthPosition::ThisMonth;
  QDateTime date;  // midnight at the start of the day, local time

  bool belongsToThisMonth() const { return dateBelongsTo == MonthPosition::ThisMonth; }
};
