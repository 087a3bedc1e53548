#pragma once

#include "store/taskrecord.h"
#include "taskops/taskcontext.h"

class TaskStore;

// Creating and saving tasks. Each runs inside the task command frame (TaskCommands::run).

// A new task before the current row, dated the range's start; the insert hooks fill its
// times and post it. The new row becomes the current one, stays open for typing (in edit
// until Save Task), and the selection is cleared.
SelectionAfter insertTask(TaskStore &store, const TaskContext &context);

// Posts the row being edited, if any; the selected rows stay selected.
SelectionAfter saveTask(TaskStore &store, const TaskContext &context);

// The type key of type number n: n right-aligned in ten characters for 1..46, else empty.
QString typeKeyFor(int n);
// Inserts a task as insertTask does and gives it the type key of typeNumber. The rows that
// were selected stay selected, all but the row that was current.
SelectionAfter insertTypedTask(TaskStore &store, const TaskContext &context, int typeNumber);

// Deletes the selected rows, or the current row when none is selected; nothing is asked.
SelectionAfter deleteTasks(TaskStore &store, const TaskContext &context);

// The current row's TASK in capitals or in small letters (any script); only the current
// row changes, whatever is selected. On an empty list a task is inserted first.
SelectionAfter capitalizeTask(TaskStore &store, const TaskContext &context);
SelectionAfter lowerCaseTask(TaskStore &store, const TaskContext &context);
// Empties one text field (the type or doer key) of the current row, likewise.
SelectionAfter clearField(TaskStore &store, const TaskContext &context, TaskField field);
