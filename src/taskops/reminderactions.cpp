/*
 * Applies one change to a task row found by rowid. When the open task list holds the row, the
 * change goes through the list; otherwise the stored row is read and written back directly.
 * snoozeTaskTo and terminateStoredTask each pass a lambda that edits a TaskRecord, and changeRow
 * picks which path writes it.
 */
#include "taskops/reminderactions.h"

#include "common/vexerror.h"
#include "store/refkey.h"
#include "store/storeerror.h"
#include "store/taskstore.h"

#include <functional>

namespace {

// Changes the row through the list when it shows it, else the stored row directly.
void changeRow(TaskStore &store, qint64 rowid, const std::function<void(TaskRecord &)> &change)
{
    TaskList &list = store.tasksQ();
    if (list.isOpen() && list.gotoBookmark(rowid)) {
        list.edit();
        TaskRecord record = list.current();
        change(record);
        // Every field is copied back, not only the changed ones, so the lambda may alter any
        // field.
        for (int field = 0; field < TaskFieldCount; ++field)
            list.setValue(TaskField(field), record.value(TaskField(field)));
        list.post();
        return;
    }
    std::vector<StoredTask> rows = store.selectRows(QStringLiteral("select * from tasks where rowid = ?"), {rowid});
    if (rows.empty())
        throw CommandError(QStringLiteral("The task is no longer there."));
    const TaskRecord before = rows.front().record;
    change(rows.front().record);
    // The direct path runs no list hooks, so the finish-after-start rule is applied here against
    // the record as it was before the change.
    rows.front().record.keepFinishAfterStart(&before);
    store.postRow(QStringLiteral("tasks"), rows.front());
}

} // namespace

void snoozeTaskTo(TaskStore &store, qint64 rowid, const QDateTime &moment)
{
    changeRow(store, rowid, [&](TaskRecord &record) {
        record.date = moment.date();
        // Seconds are dropped: 09:30:45 is stored as "09:30".
        record.time = moment.time().toString(QStringLiteral("hh:mm"));
        record.remindFlag = QStringLiteral("+");
    });
}

void terminateStoredTask(TaskStore &store, qint64 rowid)
{
    changeRow(store, rowid, [](TaskRecord &record) {
        record.stateKey = StateKey::Done;
        record.procent = 100;
    });
}
