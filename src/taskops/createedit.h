#pragma once

#include "taskops/taskcontext.h"

class TaskStore;

// Creating and saving tasks. Each runs inside the task command frame (TaskCommands::run).

// A new task before the current row, dated the range's start; the insert hooks fill its
// times and post it. The new row becomes the current one and the selection is cleared.
SelectionAfter insertTask(TaskStore &store, const TaskContext &context);

// Posts the row being edited, if any.
SelectionAfter saveTask(TaskStore &store, const TaskContext &context);
