#include "taskops/createedit.h"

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
