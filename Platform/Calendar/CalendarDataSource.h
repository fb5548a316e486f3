// The one question a month calendar asks its data source: what to show. It
// is asked at the first layout and at every reload.
#pragma once

#include "Calendar/CalendarConfiguration.h"

class MonthCalendarView;

class CalendarDataSource {
 public:
  virtual ~CalendarDataSource() = default;
  virtual CalendarConfiguration configureCalendar(MonthCalendarView* calendar) = 0;
};
