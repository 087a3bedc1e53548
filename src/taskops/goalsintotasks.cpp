/*
 * Turns the goals selected in a notebook tree into new tasks. selectedGoalTasks reads each
 * selected node that carries a GoalNode and maps its state, priority and type numbers to task keys
 * through fixed tables. goalsIntoTasks then inserts one task per GoalTask, in that order, and
 * leaves the cursor on the last one.
 */
#include "taskops/goalsintotasks.h"

#include "notebooks/goalnode.h"
#include "notebooks/nodetree.h"
#include "store/refkey.h"
#include "store/taskstore.h"

#include <array>

namespace {

// Key number by goal value; 0 is no key.
constexpr std::array<int, 8> StateMap = {0, 6, 4, 2, 5, 7, 1, 3};
constexpr std::array<int, 6> PriorityMap = {0, 1, 3, 4, 5, 2};
// The dialog offers the types 0 to 10; 11 to 44 come only from files.
constexpr std::array<int, 45> TypeMap = {
    8,  0,  0,  0,  0,  3,  34, 12, 22, 4,  28, // 0..10
    11, 9,  29, 10, 32, 33, 31, 19, 30, 14,     // 11..20
    21, 17, 0,  16, 26, 35, 20, 37, 38, 25,     // 21..30
    24, 0,  27, 36, 2,  13, 0,  42, 41, 40,     // 31..40
    39, 43, 44, 45,                             // 41..44
};

template<size_t N>
QString mappedKey(const std::array<int, N> &map, qint32 value)
{
    // A negative value, or one past the end of the table, gives the empty text. The state table
    // has eight entries, so goal state 8 gives no key, while state 1 gives RefKey::fromNumber(6).
    if (value < 0 || size_t(value) >= N)
        return {};
    return RefKey::fromNumber(map[size_t(value)]); // 0 gives the empty text
}

} // namespace

QString goalStateKey(qint32 state)
{
    return mappedKey(StateMap, state);
}

QString goalPriorityKey(qint32 prio)
{
    return mappedKey(PriorityMap, prio);
}

QString goalTypeKey(qint32 type)
{
    return mappedKey(TypeMap, type);
}

std::vector<GoalTask> selectedGoalTasks(const NodeTree &tree)
{
    std::vector<GoalTask> goals;
    for (const TreeNode *node : tree.selectedNodes()) {
        if (const auto *goal = node->payloadAs<GoalNode>())
            goals.push_back({goal->name, goalStateKey(goal->state), goalPriorityKey(goal->prio),
                             goalTypeKey(goal->type)});
    }
    return goals;
}

SelectionAfter goalsIntoTasks(TaskStore &store, const TaskContext &, const std::vector<GoalTask> &goals)
{
    TaskList &list = store.tasksQ();
    SelectionAfter after;
    for (const GoalTask &goal : goals) {
        list.insert(); // the hook posts the new row and puts it back in edit
        // Edit is entered only when the insert left the row posted, so the field writes below land
        // on the new row.
        if (!list.isEditing())
            list.edit();
        list.setText(TaskField::Task, goal.task);
        list.setText(TaskField::StateKey, goal.stateKey);
        list.setText(TaskField::PriorKey, goal.priorKey);
        list.setText(TaskField::TypeKey, goal.typeKey);
        list.post();
        // The selection stays empty and the cursor ends on the last goal's task. With no goals
        // nothing is inserted, and the default SelectionAfter is returned.
        after.current = list.bookmark();
    }
    return after;
}
