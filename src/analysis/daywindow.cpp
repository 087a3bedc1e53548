/*
 * Compares a date with each day from today + first to today + last, writing both with only the
 * parts the pattern keeps. Because the days come from QDate::addDays, a window crosses month and
 * year ends.
 */
#include "analysis/daywindow.h"

namespace {

bool sameWritten(DayPattern pattern, const QDate &a, const QDate &b)
{
    switch (pattern) {
    case DayPattern::Day:
        return a.day() == b.day();
    case DayPattern::DayMonth:
        return a.day() == b.day() && a.month() == b.month();
    case DayPattern::DayMonthYear:
        return a == b;
    }
    return false;
}

} // namespace

DayOffsets dayOffsets(DayWindow window)
{
    switch (window) {
    case DayWindow::Today:
        return {0, 0};
    case DayWindow::Tomorrow:
        return {1, 1};
    case DayWindow::Around:
        return {-1, 3};
    }
    // An unknown window gives an empty range, since first 0 is greater than last -1, so the loop
    // never runs and nothing matches.
    return {0, -1};
}

bool matchDayWindow(DayPattern pattern, DayWindow window, const QDate &date, const QDate &today)
{
    if (!date.isValid() || !today.isValid())
        return false;
    const DayOffsets offsets = dayOffsets(window);
    for (int n = offsets.first; n <= offsets.last; ++n) {
        if (sameWritten(pattern, date, today.addDays(n)))
            return true;
    }
    return false;
}
