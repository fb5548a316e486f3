/*
 * Makes a month header and installs the accessibility factory with it.
 */
#include "Calendar/CalendarMonthHeader.h"

#include "Calendar/CalendarAccessible.h"

CalendarMonthHeader::CalendarMonthHeader(QWidget* parent) : QWidget(parent) { CalendarAccessible::installFactory(); }
