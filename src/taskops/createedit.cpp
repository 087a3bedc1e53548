/*
 * Commands that create, save, delete and rewrite rows of the live task list (store.tasksQ()). Each
 * one drives the list through insert or edit, field writes and post, then returns a
 * SelectionAfter. That value holds the rows to leave selected, the row to make current, and
 * keepEditing for the inserts that stay open for typing.
 */
#include "taskops/createedit.h"

#include "store/refkey.h"
#include "store/taskstore.h"

SelectionAfter insertTask(TaskStore &store, const TaskContext &context)
{
    TaskList &list = store.tasksQ();
    list.insert();
    list.setValue(TaskField::Date, context.rangeStart);
    store.setPendingTime(QString());
    list.post();
    SelectionAfter after{{}, list.bookmark()};
    after.keepEditing = true;
    return after;
}

SelectionAfter saveTask(TaskStore &store, const TaskContext &context)
{
    TaskList &list = store.tasksQ();
    // Posting only when the row is in edit makes Save do nothing on a row that is not open.
    if (list.isEditing())
        list.post();
    // Saving one row leaves the other selected rows selected.
    return {context.selected, list.bookmark()};
}

QString typeKeyFor(int n)
{
    // Only 1..46 give a key: typeKeyFor(5) is the padded key of 5, while 0 or 47 give the empty
    // text, which leaves the new task without a type.
    return n >= 1 && n <= 46 ? RefKey::fromNumber(n) : QString();
}

SelectionAfter insertTypedTask(TaskStore &store, const TaskContext &context, int typeNumber)
{
    TaskList &list = store.tasksQ();
    list.insert();
    list.setText(TaskField::TypeKey, typeKeyFor(typeNumber));
    list.post();
    SelectionAfter after{{}, list.bookmark()};
    after.keepEditing = true;
    for (const qint64 rowid : context.selected) {
        // The row that was current is dropped from the kept selection, and the new row becomes
        // current.
        if (rowid != context.current)
            after.selected.push_back(rowid);
    }
    return after;
}

SelectionAfter deleteTasks(TaskStore &store, const TaskContext &context)
{
    TaskList &list = store.tasksQ();
    for (const qint64 rowid : context.rows()) {
        // A rowid the list cannot go to is skipped; the empty SelectionAfter returned clears the
        // selection.
        if (list.gotoBookmark(rowid))
            list.remove();
    }
    return {};
}

namespace {

// Puts the current row in edit (on an empty list this inserts a task), lets change write
// it, and posts it; only the current row changes, and the selection stays.
SelectionAfter editCurrentRow(TaskStore &store, const TaskContext &context,
                              const std::function<void(TaskList &)> &change)
{
    TaskList &list = store.tasksQ();
    list.edit();
    change(list);
    list.post();
    return {context.selected, list.bookmark()};
}

} // namespace

SelectionAfter capitalizeTask(TaskStore &store, const TaskContext &context)
{
    return editCurrentRow(store, context,
                          [](TaskList &list) { list.setText(TaskField::Task, list.text(TaskField::Task).toUpper()); });
}

SelectionAfter lowerCaseTask(TaskStore &store, const TaskContext &context)
{
    return editCurrentRow(store, context,
                          [](TaskList &list) { list.setText(TaskField::Task, list.text(TaskField::Task).toLower()); });
}

SelectionAfter clearField(TaskStore &store, const TaskContext &context, TaskField field)
{
    return editCurrentRow(store, context, [field](TaskList &list) { list.setText(field, QString()); });
}
