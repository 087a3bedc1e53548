#pragma once

#include "taskops/taskcontext.h"

#include <QByteArray>
#include <QString>

#include <functional>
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
// What a task file gave.
struct TaskFileContents
{
    std::vector<TaskFileEntry> entries;
    // Why nothing is loaded: the file cannot be read, or it is not a task file (it has
    // neither "Head" nor a task section, or holds binary bytes). Empty when it was read.
    QString refusal;
    int cutTexts = 0; // values longer than their field (or a line too long to read whole), cut
    int notRead = 0;  // task sections beyond what one load takes (MaxTasksPerFile)
};
// The most tasks one file loads; a file holding more is read up to there, and says so.
inline constexpr int MaxTasksPerFile = 250000;
// The tasks a file holds, read line by line (a line's first 64 KiB count). Section and key
// names are matched without regard to case; Num absent or not a number is 1; sections that
// are missing are skipped.
TaskFileContents readTaskFile(const QString &path);
// The extension task files are proposed with.
inline constexpr char TaskFileSuffix[] = "ini";
// The task file a name chosen in the Store or Load dialog stands for: the name alone (never
// its folder) in tasksFolder. A name without an extension gets ".ini"; Load first takes a
// file of exactly the name chosen when there is one. Empty when the choice names no file.
QString taskFilePath(const QString &tasksFolder, const QString &chosen, bool load);
// The tasks to store: the selected rows, or the current row when none is selected.
std::vector<TaskRecord> tasksToStore(TaskStore &store, const TaskContext &context);
// What a load did.
struct TaskLoadReport
{
    int loaded = 0;
    int invalidValues = 0; // keys with no row in their table and times that are not "hh:mm", stored empty
    bool cancelled = false;
};
// Load: inserts the entries as new tasks (dated by the range through the insert hook). A
// state, type or priority key that its table does not have, and a time that is not a time
// of day, are stored empty. progress, when given, hears the count of tasks loaded every few
// hundred tasks; when it answers false the load stops there, keeping what it loaded.
SelectionAfter loadTasks(TaskStore &store, const TaskContext &context, const std::vector<TaskFileEntry> &entries,
                         TaskLoadReport *report = nullptr, const std::function<bool(int loaded)> &progress = {});
// The one message after a load: what was not read, cut, stored empty or left when the load
// was stopped. Empty when the whole file was loaded as it is.
QString taskLoadMessage(const QString &path, const TaskFileContents &file, const TaskLoadReport &report);
