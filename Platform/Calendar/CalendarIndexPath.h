// Where a day cell or month header sits in a month calendar: the page
// (section) and the cell's place on it, counted row by row from the top left.
#pragma once

struct CalendarIndexPath {
  int section = -1;
  int item = -1;

  bool isValid() const { return section >= 0 && item >= 0; }
  friend bool operator==(const CalendarIndexPath&, const CalendarIndexPath&) = default;
};
