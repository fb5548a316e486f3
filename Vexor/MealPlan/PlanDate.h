// Plan-date texts: the "yyyy-MM-dd" text that names a calendar day in the
// local time zone, shared by plan creation, the calendar, the day panel and
// the plan awards, and the calendar-day arithmetic that gives each plan day.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The calendar day of moment in local time, as "yyyy-MM-dd". Each call
// reads the current time zone anew, so nothing is cached between texts.
QString planDateText(const QDateTime& moment);

// The first moment of the day a plan-date text names, in local time; empty
// when the text is not exactly a valid "yyyy-MM-dd" date.
std::optional<QDateTime> planDateFromText(const QString& text);

// moment moved by days calendar days in local time, keeping its wall-clock
// time across daylight-saving changes (a time that falls into a skipped
// hour moves forward past it).
QDateTime addCalendarDays(const QDateTime& moment, int days);

// The text of plan day n (1..60) of a plan that started at start: plan day n
// is n + 1 calendar days after the start, so neither the start's own day
// nor the next one is a plan day.
QString planDayText(const QDateTime& start, int n);
