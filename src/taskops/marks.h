#pragma once

#include <QDate>
#include <QString>

#include <array>

class TaskStore;

// The daily frame of the task list: a day mark heading each day and time marks dividing it.
// Both run inside the task command frame (TaskCommands::run), so they are undoable, and
// need the task list open.

// The weekday abbreviation of day in the interface language: 0 English ("Mo", "Tu", ...),
// 1 Russian and 2 Macedonian ("Пн", "Вт", ...); any other language has none (empty).
QString weekdayAbbreviation(const QDate &day, int language);

// The day mark of the ActiveRange start, when that day has none (a type-5 row at 00:00 that
// day): TASK "Mo 15.03.04", DATE/DATE2 the range's start and end as they were before the
// insert, TIME "00:00", the rest left to the insert and post hooks. Returns whether a mark
// was made.
bool insertDayMark(TaskStore &store, int language);

// The time marks of the ActiveRange start ("-- 08:00 --", type 6, TIME/TIME2 the hour,
// REMINDFLAG "!") for each hour h with hours[h] on, when that day has no type-6 row at all.
// Either way the ActiveRange then goes back to today..tomorrow. Returns the number made.
int insertTimeMarks(TaskStore &store, const std::array<bool, 24> &hours);
