/*
 * Writes state and priority keys to task rows through the task list. The set commands map an enum
 * index to a key in a fixed table and write that key to the selected rows, or to the current row
 * when none is selected. The rotate commands read the current row's key and write the next key of
 * a cycle. The set commands clear the multi-selection, while the rotate commands keep it.
 * stateSound maps a state command to a sound file name.
 */
#include "taskops/stateprio.h"

#include "store/refkey.h"
#include "store/storeerror.h"
#include "store/taskstore.h"

#include <array>
#include <utility>

namespace {

// Ordered exactly like StateCommand, so kStateKeys[index] is that command's key. A new enum value
// needs an entry at the same position.
const std::array<const QString *, StateCommandCount> kStateKeys{
    &StateKey::None, &StateKey::AtWork, &StateKey::Mute, &StateKey::Done,
    &StateKey::Undone, &StateKey::Delayed, &StateKey::Prepare, &StateKey::Delegated};

// The same ordering rule, against PriorityCommand.
const std::array<const QString *, PriorityCommandCount> kPriorityKeys{
    &PriorKey::None, &PriorKey::Highest, &PriorKey::Hi, &PriorKey::Middle, &PriorKey::Low, &PriorKey::QPrio};

// Puts each row of the set in edit in turn (the current row when nothing is selected),
// lets change write it, and posts it.
void forEachRow(TaskStore &store, const TaskContext &context, const std::function<void(TaskList &)> &change)
{
    TaskList &list = store.tasksQ();
    if (context.selected.empty()) {
        list.edit(); // on an empty list this inserts a task, which the command then keys
        change(list);
        list.post();
        return;
    }
    for (const qint64 rowid : context.selected) {
        // A rowid that can no longer be found is skipped without an error.
        if (!list.gotoBookmark(rowid))
            continue; // no longer in the list
        list.edit();
        change(list);
        list.post();
    }
}

SelectionAfter cursorBack(TaskStore &store, const TaskContext &context)
{
    // With a selection, the cursor returns to the context's current row. Without one, the edit was
    // made on the list's own current row (possibly one the edit just inserted), so its bookmark is
    // used.
    const qint64 current = context.selected.empty() ? store.tasksQ().bookmark() : context.current;
    return {{}, current};
}

// The key after `key` in cycle (which starts and ends with the empty key), or key itself
// when it is not in the cycle.
template<size_t N>
QString nextInCycle(const QString &key, const std::array<const QString *, N> &cycle)
{
    for (size_t i = 0; i < N; ++i) {
        // The modulo wraps the last entry back to the first: in the state cycle, Undone at i = 4
        // gives cycle[0], the empty key.
        if (*cycle[i] == key)
            return *cycle[(i + 1) % N];
    }
    return key;
}

SelectionAfter rotate(TaskStore &store, const TaskContext &context, TaskField field, const QString &next)
{
    TaskList &list = store.tasksQ();
    // The caller has already put the row in edit; this writes and posts it.
    list.setValue(field, next);
    list.post();
    return {context.selected, list.bookmark()};
}

} // namespace

SelectionAfter setTaskState(TaskStore &store, const TaskContext &context, int index)
{
    if (index < 0 || index >= StateCommandCount)
        throw CommandError(QStringLiteral("No such state command: %1").arg(index));
    forEachRow(store, context, [index](TaskList &list) {
        list.setText(TaskField::StateKey, *kStateKeys[size_t(index)]);
        // Terminate writes StateKey::Done, so a terminated row and an undone row both end at 100
        // %.
        if (index == Terminate || index == Undone)
            list.setValue(TaskField::Procent, 100.0);
        else if (index == ClearState)
            list.setValue(TaskField::Procent, 0.0);
    });
    return cursorBack(store, context);
}

SelectionAfter setTaskPriority(TaskStore &store, const TaskContext &context, int index)
{
    if (index < 0 || index >= PriorityCommandCount)
        throw CommandError(QStringLiteral("No such priority command: %1").arg(index));
    forEachRow(store, context, [index](TaskList &list) {
        list.setText(TaskField::PriorKey, *kPriorityKeys[size_t(index)]);
    });
    return cursorBack(store, context);
}

SelectionAfter rotateState(TaskStore &store, const TaskContext &context)
{
    static const std::array<const QString *, 5> cycle{&StateKey::None, &StateKey::AtWork, &StateKey::Mute,
                                                      &StateKey::Done, &StateKey::Undone};
    TaskList &list = store.tasksQ();
    // The edit comes first, so the key is read from and written to the same row while it is in
    // edit.
    list.edit();
    return rotate(store, context, TaskField::StateKey, nextInCycle(list.text(TaskField::StateKey), cycle));
}

SelectionAfter rotatePriority(TaskStore &store, const TaskContext &context)
{
    static const std::array<const QString *, 6> cycle{&PriorKey::None, &PriorKey::Highest, &PriorKey::Hi,
                                                      &PriorKey::Middle, &PriorKey::Low, &PriorKey::QPrio};
    TaskList &list = store.tasksQ();
    list.edit();
    return rotate(store, context, TaskField::PriorKey, nextInCycle(list.text(TaskField::PriorKey), cycle));
}

QString stateSound(int index)
{
    // ClearState and Delayed have no sound and fall to the default.
    switch (index) {
    case AtWork: return QStringLiteral("atwork.wav");
    case Mute: return QStringLiteral("mute.wav");
    case Terminate: return QStringLiteral("done.wav");
    case Undone: return QStringLiteral("undone.wav");
    case Prepare: return QStringLiteral("prepare.wav");
    case Delegated: return QStringLiteral("delegated.wav");
    default: return {};
    }
}
