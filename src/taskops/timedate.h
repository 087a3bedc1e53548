#pragma once

#include "taskops/taskcontext.h"

#include <QString>

#include <optional>

class TaskStore;

// Time and date commands. Each runs inside the task command frame (TaskCommands::run).
//
// Two row sets: selection-or-current (the selected rows, or the current row when none is
// selected; the selection is cleared afterwards) and current-and-selection (the selected
// rows and the current row; the selection stays as it was, except after the hour shifts).
// Rows are visited in the order of the selection, the current row last; the cursor is left
// on the last row processed.

enum class DayShift {
    Today,    // DATE := today, DATE2 := tomorrow
    Tomorrow, // DATE := tomorrow, DATE2 := the day after
    Back,     // DATE and DATE2 one day earlier
    Forward,  // DATE and DATE2 one day later
    ToRange,  // DATE := the range's start, DATE2 := its end
};

// One of the five day commands on the selection-or-current rows; afterwards the range is
// today .. tomorrow again.
SelectionAfter shiftDays(TaskStore &store, const TaskContext &context, DayShift shift);
// DATE2 := the DATE of the row that was current, on the current-and-selection rows.
SelectionAfter setFinalDate(TaskStore &store, const TaskContext &context);

// TIME := time ("hh:mm", as the time menu shows it) on the current-and-selection rows.
SelectionAfter setTaskTime(TaskStore &store, const TaskContext &context, const QString &time);
// TIME and TIME2 one hour earlier or later, wrapping within the day (the dates stay), on the
// current-and-selection rows; the selection is cleared.
SelectionAfter shiftHour(TaskStore &store, const TaskContext &context, bool forward);
// TIME := now, DATE := today on the current-and-selection rows.
SelectionAfter shiftAtTheMoment(TaskStore &store, const TaskContext &context);
// TIME2 and DATE2 := DATE + TIME plus minutes, on the selection-or-current rows. Each row's
// result ("00:15 06.03.04") is in the returned messages, for one box each.
SelectionAfter setFinalTime(TaskStore &store, const TaskContext &context, int minutes);

// "hh:mm" one hour earlier or later; a text that does not start with a two-digit hour is
// returned unchanged.
QString hourBack(const QString &time);
QString hourForward(const QString &time);

// A time as a user types it: "hh:mm" or "h:mm" from 00:00 to 23:59, blanks around it
// ignored. Gives the "hh:mm" to store, the empty text for an empty entry (a task without a
// time), and nothing for a text that is not such a time.
std::optional<QString> typedTime(const QString &text);

// The entries of the time menu: "07:00" .. "22:55" in five-minute steps.
QStringList timeMenuEntries(int hour);
