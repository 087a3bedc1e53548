#include "taskops/bulk.h"

#include "common/builtintexts.h"
#include "store/dmydate.h"
#include "store/taskstore.h"

namespace {

// The statements, each written once. Parameters bind by position in order of appearance:
// :d0 the new date, :d1 the last day, :d2 the first day.

// Done and Undone tasks and time marks.
const QString kPurgeFinished = QStringLiteral(
    "delete from tasks where date <= :d1 and date >= :d2 and ( statekey='         1' or statekey='         3' or typekey='         6' )");
// Done and Undone tasks; the date condition holds for both states.
const QString kPurgeFinishedInRange = QStringLiteral(
    "delete from tasks where date <= :d1 and date >= :d2 and (statekey='         1' or statekey='         3')");
const QString kDeleteDay = QStringLiteral(
    "delete from tasks where date <= :d1 and date >= :d2");
const QString kDeleteDayReminders = QStringLiteral(
    "delete from tasks where date <= :d1 and date >= :d2 and typekey='         1'");
// Stateless tasks become Delayed; reminders, date marks, time marks, memories and comments
// are left alone.
const QString kDelayStateless = QStringLiteral(
    "update tasks set statekey='         5' where date <= :d1 and date >= :d2 and ( statekey='' or statekey='          ')  and typekey<>'         6'  and typekey<>'         9'  and typekey<>'         1'  and typekey<>'         5' and typekey<>'        27'");
// Mute, At Work, Delayed, Prepare and Delegated tasks get the new date (DATE only).
const QString kMoveOpenToToday = QStringLiteral(
    "update tasks set date = :d0 where date <= :d1 and date >= :d2 and (statekey='         2' or statekey='         4' or statekey='         5' or statekey='         6' or statekey='         7' )");

// Saves a row being edited, so that the statement and the edit never overwrite each other.
void postPendingEdit(TaskStore &store)
{
    TaskList &list = store.tasksQ();
    if (list.isEditing())
        list.post();
}

// Runs a statement over the days from first to last and lets the open list show the result;
// the cursor stays on its row while that row is left.
void runOverDays(TaskStore &store, const QString &sql, const QDate &last, const QDate &first)
{
    if (!last.isValid() || !first.isValid())
        return;
    postPendingEdit(store);
    store.runStatement(sql, {last, first});
    TaskList &list = store.tasksQ();
    if (list.isOpen())
        list.refresh();
}

// The DATE of a row: from the list when the row is in it (the date the grid shows), else from
// the table.
QDate dateOfRow(TaskStore &store, qint64 rowid)
{
    const TaskList &list = store.tasksQ();
    if (list.isOpen()) {
        const int index = list.indexOfRowid(rowid);
        if (index >= 0)
            return list.recordAt(index).value(TaskField::Date).toDate();
    }
    const std::vector<StoredTask> rows =
        store.selectRows(QStringLiteral("select * from tasks where rowid = :id"), {rowid});
    return rows.empty() ? QDate() : rows.front().record.value(TaskField::Date).toDate();
}

} // namespace

std::optional<QDate> bulkDay(TaskStore &store, const TaskContext &context, BulkCommand command)
{
    if (command == BulkCommand::DeleteDoneTasks)
        return context.rangeStart;
    if (context.current == 0)
        return std::nullopt;
    const QDate day = dateOfRow(store, context.current);
    if (!day.isValid())
        return std::nullopt;
    return day;
}

QString bulkConfirmation(BulkCommand command, int language, const QDate &day)
{
    const QString date = DmyDate::toText(day);
    switch (command) {
    case BulkCommand::DeleteDayTasks:
        return builtinText(BuiltinText::ConfirmDeleteDayTasks, language, date);
    case BulkCommand::DeleteDoneDayTasks:
        return builtinText(BuiltinText::ConfirmDeleteDoneDayTasks, language, date);
    case BulkCommand::DeleteDoneBefore:
        return builtinText(BuiltinText::ConfirmDeleteDoneBefore, language, date);
    case BulkCommand::DeleteDoneTasks:
        return builtinText(BuiltinText::ConfirmDeleteDoneTasks, language);
    case BulkCommand::DeleteDayReminders:
        return builtinText(BuiltinText::ConfirmDeleteDayReminders, language, date);
    case BulkCommand::ShiftMutedFrom:
        return {};
    }
    return {};
}

SelectionAfter runBulkCommand(TaskStore &store, const TaskContext &context, BulkCommand command)
{
    const std::optional<QDate> day = bulkDay(store, context, command);
    if (!day)
        return {context.selected, context.current};
    switch (command) {
    case BulkCommand::DeleteDayTasks:
        deleteAllOfDay(store, *day);
        break;
    case BulkCommand::DeleteDoneDayTasks:
        deleteDoneDayTasks(store, *day);
        break;
    case BulkCommand::DeleteDoneBefore:
        deleteDoneBefore(store, day->addDays(-1), day->addDays(-101));
        break;
    case BulkCommand::DeleteDoneTasks: {
        const QDate last = context.rangeEnd.isValid() ? context.rangeEnd : context.rangeStart;
        runOverDays(store, kPurgeFinishedInRange, last, context.rangeStart);
        break;
    }
    case BulkCommand::DeleteDayReminders:
        deleteRemindersOfDay(store, *day);
        break;
    case BulkCommand::ShiftMutedFrom:
        moveOpenTasksToToday(store, *day);
        break;
    }
    return {{}, store.tasksQ().bookmark()};
}

void deleteDoneDayTasks(TaskStore &store, const QDate &day)
{
    runOverDays(store, kPurgeFinished, day, day);
}

void deleteDoneBefore(TaskStore &store, const QDate &last, const QDate &first)
{
    runOverDays(store, kPurgeFinished, last, first);
}

void delayStatelessTasks(TaskStore &store, const QDate &day)
{
    runOverDays(store, kDelayStateless, day, day);
}

void delayYesterdayTasks(TaskStore &store)
{
    delayStatelessTasks(store, store.activeRange().start().addDays(-1));
}

void moveOpenTasksToToday(TaskStore &store, const QDate &day)
{
    if (!day.isValid())
        return;
    postPendingEdit(store);
    store.runStatement(kMoveOpenToToday, {store.today(), day, day});
    TaskList &list = store.tasksQ();
    if (!list.isOpen())
        return;
    // One announcement for closing and reopening, as for any other refresh.
    ControlsSuspender suspended(list);
    list.close();
    list.open();
    list.last();
}

void shiftRecentOpenTasks(TaskStore &store)
{
    const QDate start = store.activeRange().start();
    for (int back = 1; back <= 3; ++back)
        moveOpenTasksToToday(store, start.addDays(-back));
}

void deleteAllOfDay(TaskStore &store, const QDate &day)
{
    runOverDays(store, kDeleteDay, day, day);
}

void deleteRemindersOfDay(TaskStore &store, const QDate &day)
{
    runOverDays(store, kDeleteDayReminders, day, day);
}
