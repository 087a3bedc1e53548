#pragma once

#include "taskops/taskcontext.h"

#include <QByteArray>
#include <QString>

#include <vector>

class TaskStore;
struct TaskRecord;

// The task clipboard (table clipbrd), Insert From Clipboard and task files. The commands run
// inside the task command frame (TaskCommands::run).

// Copy: empties the clipboard ("delete from clipbrd") and copies the selected rows, or the
// current row when none is selected, in list order; clears the selection.
SelectionAfter copyTasks(TaskStore &store, const TaskContext &context);
// Paste: every clipboard row, in its date order, becomes a new task dated from the range's
// start to its end, with the clipboard row's time (the time of the paste when it has none).
SelectionAfter pasteTasks(TaskStore &store, const TaskContext &context);
// Clone: a copy followed by a paste onto the range.
SelectionAfter cloneTasks(TaskStore &store, const TaskContext &context);
// One new task whose text is the system clipboard's text (cut to the column's width);
// an empty task when the clipboard holds no text.
SelectionAfter insertFromClipboard(TaskStore &store, const TaskContext &context, const QString &text);

// A task file: the five fields that travel in it.
struct TaskFileEntry
{
    QString task;
    QString time;
    QString stateKey; // RefKeys as the table holds them ("         3"), or empty
    QString typeKey;
    QString priorKey;
};
// The bytes of a task file holding tasks (CR LF line ends, a lone carriage return as the
// separator line, RefKeys trimmed).
QByteArray taskFileBytes(const std::vector<TaskRecord> &tasks);
// The tasks a file holds. Section and key names are matched without regard to case; a
// missing or unreadable file, or one without "Head", reads as one empty task; Num absent or
// not a number is 1; sections that are missing are skipped.
std::vector<TaskFileEntry> readTaskFile(const QString &path);
// The extension task files are proposed with.
inline constexpr char TaskFileSuffix[] = "ini";
// The task file a name chosen in the Store or Load dialog stands for: the name alone (never
// its folder) in tasksFolder. A name without an extension gets ".ini"; Load first takes a
// file of exactly the name chosen when there is one. Empty when the choice names no file.
QString taskFilePath(const QString &tasksFolder, const QString &chosen, bool load);
// The tasks to store: the selected rows, or the current row when none is selected.
std::vector<TaskRecord> tasksToStore(TaskStore &store, const TaskContext &context);
// Load: inserts the entries as new tasks (dated by the range through the insert hook).
SelectionAfter loadTasks(TaskStore &store, const TaskContext &context, const std::vector<TaskFileEntry> &entries);
