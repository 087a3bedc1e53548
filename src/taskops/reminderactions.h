#pragma once

#include <QDateTime>

class TaskStore;

// What a reminder's notification and the missed reminders' window do to its task. Each runs
// inside the task command frame (TaskCommands::run), on one row by rowid, whether or not the
// list shows it (reminder rows are hidden by default). Through the live list when it shows
// the row, so the record hooks run; otherwise on the stored row, with the same rules.

// DATE and TIME := moment, the reminder armed ("+"); a finish that would lie before the new
// start moves with it. Throws CommandError when the row is gone.
void snoozeTaskTo(TaskStore &store, qint64 rowid, const QDateTime &moment);
// The Terminate state command on the row: state Done, 100 %.
void terminateStoredTask(TaskStore &store, qint64 rowid);
