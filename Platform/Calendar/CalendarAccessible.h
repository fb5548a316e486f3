// What a screen reader finds in a month calendar: the view is a table of
// the day cells of the page in view, each named with its full date in the
// desktop's language and what sets it apart (today, not in this month, the
// delegate's own description), with the page's month header and the page
// buttons beside them. A cell's press action selects it as a click does.
#pragma once

class CalendarAccessible {
 public:
  // Once per process; every calendar class calls it when it is made.
  static void installFactory();
};
