#pragma once

#include <QDate>

// The day windows of the daily analysis: whether a date falls on one of a few days counted
// from today, compared only in the parts a pattern writes.

// How both sides are written before they are compared: "dd" (the day of the month),
// "dd:mm" (day and month) or "dd:mm:yyyy" (the full date).
enum class DayPattern { Day, DayMonth, DayMonthYear };

// The days compared, counted from today.
enum class DayWindow {
    Today,    // today
    Tomorrow, // today + 1
    Around,   // yesterday, today, today + 1, today + 2, today + 3
};

// The first and last offset from today of the window's days.
struct DayOffsets
{
    int first;
    int last;
};
DayOffsets dayOffsets(DayWindow window);

// Whether date, written with pattern, equals one of the window's days written the same way.
// An invalid date (or today) never matches.
bool matchDayWindow(DayPattern pattern, DayWindow window, const QDate &date, const QDate &today);
