#include "Calendar/CalendarMonthHeader.h"

CalendarMonthHeader::CalendarMonthHeader(QWidget* parent) : QWidget(parent) {}
