#pragma once

#include "taskops/taskcontext.h"

#include <QString>

class TaskStore;

// State and priority commands. Each runs inside the task command frame (TaskCommands::run).

// State command indexes: 0 clear, 1 At Work, 2 Mute, 3 Terminate, 4 Undone, 5 Delayed,
// 6 Prepare, 7 Delegated.
enum StateCommand { ClearState, AtWork, Mute, Terminate, Undone, Delayed, Prepare, Delegated, StateCommandCount };
// Priority command indexes: 0 clear, 1 Highest, 2 Hi, 3 Middle, 4 Low, 5 Q Prio.
enum PriorityCommand { ClearPriority, Highest, Hi, Middle, Low, QPrio, PriorityCommandCount };

// Writes the state key of the command to the selected rows (or the current row when none
// is selected); Terminate and Undone also write 100 to PROCENT, clear writes 0. On an empty
// list the edit inserts a task (dated by the range, timed now) that gets the key. The
// multi-selection is cleared; the cursor stays on the row it was on.
SelectionAfter setTaskState(TaskStore &store, const TaskContext &context, int index);
// The same for the priority key; nothing else is written.
SelectionAfter setTaskPriority(TaskStore &store, const TaskContext &context, int index);

// Steps the current row's state through empty, At Work, Mute, Done, Undone, empty (any other
// key stays) or its priority through empty, Highest, Hi, Middle, Low, Q Prio, empty. The
// row is posted either way; the multi-selection is kept.
SelectionAfter rotateState(TaskStore &store, const TaskContext &context);
SelectionAfter rotatePriority(TaskStore &store, const TaskContext &context);

// The file under Sounds/ a state command plays before it runs; empty for none.
QString stateSound(int index);
