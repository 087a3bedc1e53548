#pragma once

#include "taskops/taskcontext.h"

#include <QDate>
#include <QString>

#include <optional>

class TaskStore;

// Bulk maintenance of the task list: removing finished tasks and carrying unfinished ones
// forward. Every operation is one set-wise statement on table `tasks` (dates bound as
// parameters), never a loop over rows. Each operation first saves a row the list is editing,
// and afterwards refreshes the live list when it is open; a closed list stays closed. Each
// may run inside TaskCommands::run, which then records it as one undoable step. A day that
// is not a valid date makes an operation do nothing.

// The commands of the "Tasks" menu's "Edit" and "Expired Tasks" submenus.
enum class BulkCommand { DeleteDayTasks, DeleteDoneDayTasks, DeleteDoneBefore, DeleteDoneTasks,
                         DeleteDayReminders, ShiftMutedFrom };

// The day a menu command works on: the DATE of the context's current row; nullopt when there
// is no current row or it has no date (then the command does nothing). DeleteDoneTasks works
// on the context's range instead and gives its first day.
std::optional<QDate> bulkDay(TaskStore &store, const TaskContext &context, BulkCommand command);

// The question asked before the command, in the interface language (0 English, 1 Russian,
// 2 Macedonian, which uses the Russian texts; any other value an empty text), the day written as
// "dd.mm.yy". ShiftMutedFrom asks nothing: its text is empty.
QString bulkConfirmation(BulkCommand command, int language, const QDate &day);

// The menu command's work, to run through TaskCommands::run once the user said Yes:
//   DeleteDayTasks      deleteAllOfDay(day)
//   DeleteDoneDayTasks  deleteDoneDayTasks(day)
//   DeleteDoneBefore    deleteDoneBefore(day - 1, day - 101): the 101 days before the day
//   DeleteDoneTasks     Done and Undone tasks of the context's range, both ends included
//   DeleteDayReminders  deleteRemindersOfDay(day)
//   ShiftMutedFrom      moveOpenTasksToToday(day); the cursor ends on the list's last row
// where day is bulkDay(). The multi-selection is cleared; the cursor stays on its row while
// that row is left.
SelectionAfter runBulkCommand(TaskStore &store, const TaskContext &context, BulkCommand command);

// Removes the day's Done and Undone tasks and its time marks.
void deleteDoneDayTasks(TaskStore &store, const QDate &day);
// Removes the Done and Undone tasks and time marks dated from first to last, both included.
void deleteDoneBefore(TaskStore &store, const QDate &last, const QDate &first);
// Gives the state Delayed to the day's tasks that have no state, except reminders, date
// marks, time marks, memories and comments.
void delayStatelessTasks(TaskStore &store, const QDate &day);
// delayStatelessTasks for the day before the ActiveRange's start.
void delayYesterdayTasks(TaskStore &store);
// Dates the day's tasks in the states Mute, At Work, Delayed, Prepare and Delegated today
// (store.today()); their time, final date and state stay. The list is then reopened with
// the cursor on its last row.
void moveOpenTasksToToday(TaskStore &store, const QDate &day);
// moveOpenTasksToToday for the ActiveRange's start - 1, then - 2, then - 3.
void shiftRecentOpenTasks(TaskStore &store);
// Removes every row of the day, date and time marks included.
void deleteAllOfDay(TaskStore &store, const QDate &day);
// Removes the day's reminders.
void deleteRemindersOfDay(TaskStore &store, const QDate &day);
