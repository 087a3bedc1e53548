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
    return {{}, list.bookmark()};
}

SelectionAfter saveTask(TaskStore &store, const TaskContext &)
{
    TaskList &list = store.tasksQ();
    if (list.isEditing())
        list.post();
    return {{}, list.bookmark()};
}

QString typeKeyFor(int n)
{
    return n >= 1 && n <= 46 ? RefKey::fromNumber(n) : QString();
}

SelectionAfter insertTypedTask(TaskStore &store, const TaskContext &context, int typeNumber)
{
    TaskList &list = store.tasksQ();
    list.insert();
    list.setText(TaskField::TypeKey, typeKeyFor(typeNumber));
    list.post();
    SelectionAfter after{{}, list.bookmark()};
    for (const qint64 rowid : context.selected) {
        if (rowid != context.current)
            after.selected.push_back(rowid);
    }
    return after;
}

SelectionAfter deleteTasks(TaskStore &store, const TaskContext &context)
{
    TaskList &list = store.tasksQ();
    for (const qint64 rowid : context.rows()) {
        if (list.gotoBookmark(rowid))
            list.remove();
    }
    return {};
}

namespace {

SelectionAfter changeCase(TaskStore &store, const TaskContext &context, bool upper)
{
    TaskList &list = store.tasksQ();
    list.edit(); // on an empty list this inserts a task
    const QString text = list.text(TaskField::Task);
    list.setText(TaskField::Task, upper ? text.toUpper() : text.toLower());
    list.post();
    return {context.selected, list.bookmark()};
}

} // namespace

SelectionAfter capitalizeTask(TaskStore &store, const TaskContext &context)
{
    return changeCase(store, context, true);
}

SelectionAfter lowerCaseTask(TaskStore &store, const TaskContext &context)
{
    return changeCase(store, context, false);
}
