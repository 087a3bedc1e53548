#pragma once

#include "taskops/taskcontext.h"

#include <QString>

#include <vector>

class NodeTree;
class TaskStore;

// Goals into tasks: the selected goals of a goal tree become rows of the task list.

// The task keys a goal's State, Prio and Type map to (RefKeys; the empty text where the
// goal's value maps to none or is out of the map: -1, or beyond the last stored value).
QString goalStateKey(qint32 state);
QString goalPriorityKey(qint32 prio);
QString goalTypeKey(qint32 type);

// What a task is made of, taken from one goal.
struct GoalTask
{
    QString task;
    QString stateKey;
    QString priorKey;
    QString typeKey;
};

// Every selected goal of tree, in tree order, each by itself: a selected goal and its
// selected descendants each give one.
std::vector<GoalTask> selectedGoalTasks(const NodeTree &tree);

// Command (run through TaskCommands::run): inserts one task per goal, in order; the insert
// hook gives each its date and times, then TASK and the three keys are set and the row is
// posted. The last new row becomes the current one. No goals: nothing changes.
SelectionAfter goalsIntoTasks(TaskStore &store, const TaskContext &context, const std::vector<GoalTask> &goals);
