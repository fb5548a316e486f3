// What a month calendar asks of and tells its delegate: the day cells and
// month headers it shows, the header size, and what the user or the program
// selected, highlighted or scrolled to. Only the cell callbacks are
// required; the rest keep the defaults below (every date may be selected
// and deselected, no headers, the notifications do nothing).
#pragma once

#include <QDateTime>
#include <QList>
#include <optional>

#include "Calendar/CalendarCellState.h"
#include "Calendar/CalendarIndexPath.h"

class CalendarDayCell;
class CalendarMonthHeader;
class MonthCalendarView;

class CalendarDelegate {
 public:
  // Sizes shared by every month.
  struct MonthSize {
    qreal headerHeight = 0;
  };
  // The dates on the pages now in view.
  struct VisibleDates {
    QList<QDateTime> monthDates;  // of the pages' own months
    QList<QDateTime> inDates;     // leading days of previous months
    QList<QDateTime> outDates;    // trailing days of following months
  };

  virtual ~CalendarDelegate() = default;

  // A configured cell for date, made by the calendar's dequeueReusableCell.
  virtual CalendarDayCell* cellForDate(MonthCalendarView* calendar, const QDateTime& date,
                                       const CalendarCellState& state, const CalendarIndexPath& indexPath) = 0;
  // The cell is about to be shown.
  virtual void willDisplayCell(MonthCalendarView* calendar, CalendarDayCell* cell, const QDateTime& date,
                               const CalendarCellState& state, const CalendarIndexPath& indexPath) = 0;

  // Asked before a click changes the selection.
  virtual bool shouldSelectDate(MonthCalendarView*, const QDateTime&, CalendarDayCell*, const CalendarCellState&) {
    return true;
  }
  virtual bool shouldDeselectDate(MonthCalendarView*, const QDateTime&, CalendarDayCell*, const CalendarCellState&) {
    return true;
  }
  // cell is the shown cell of the date, or null when none is shown.
  virtual void didSelectDate(MonthCalendarView*, const QDateTime&, CalendarDayCell*, const CalendarCellState&,
                             const CalendarIndexPath&) {}
  virtual void didDeselectDate(MonthCalendarView*, const QDateTime&, CalendarDayCell*, const CalendarCellState&,
                               const CalendarIndexPath&) {}
  // While the mouse is pressed on a cell that takes clicks.
  virtual void didHighlightDate(MonthCalendarView*, const QDateTime&, CalendarDayCell*, const CalendarCellState&) {}
  virtual void didUnhighlightDate(MonthCalendarView*, const QDateTime&, CalendarDayCell*, const CalendarCellState&) {
  }

  // The header of a page whose month runs from start to end (each the
  // start of its day), made by the calendar's dequeueReusableHeader.
  virtual CalendarMonthHeader* headerForDateRange(MonthCalendarView*, const QDateTime& start, const QDateTime& end,
                                                  const CalendarIndexPath& indexPath) {
    Q_UNUSED(start);
    Q_UNUSED(end);
    Q_UNUSED(indexPath);
    return nullptr;
  }
  // None: the pages have no headers.
  virtual std::optional<MonthSize> monthSizes(MonthCalendarView*) { return std::nullopt; }

  // A scroll to another page begins or has settled.
  virtual void willScrollToDateSegment(MonthCalendarView*, const VisibleDates&) {}
  virtual void didScrollToDateSegment(MonthCalendarView*, const VisibleDates&) {}
};
