#include "clock/nextreminder.h"

#include "store/refkey.h"
#include "store/taskstore.h"

#include <QVariantList>

std::optional<NextReminder> nextReminder(TaskStore &store, const QDate &day, const QString &minute)
{
    // The same rows as the reminder check's (see ReminderClock::dueStatement), over the two
    // indexes (DATE, TIME) and (DATE2, TIME2), for one day from the given minute on.
    static const QString statement = QStringLiteral(
        "select * from tasks where RemindFlag = '+' and statekey<>'         1'"
        " and typekey not in (?, ?) and ("
        "(date = ? and time >= ? and time glob '[0-2][0-9]:[0-5][0-9]*') or "
        "(date2 = ? and time2 >= ? and time2 glob '[0-2][0-9]:[0-5][0-9]*'"
        " and (date2, time2) >= (date, time)))");
    const std::vector<StoredTask> rows =
        store.selectRows(statement, {TypeKey::DateMark, TypeKey::TimeMark, day, minute, day, minute});
    std::optional<NextReminder> next;
    qint64 nextRowid = 0;
    for (const StoredTask &row : rows) {
        const TaskRecord &task = row.record;
        // The start when it is still to come today, else the finish.
        const bool start = task.date == day && task.time.left(5) >= minute;
        const QString due = (start ? task.time : task.time2).left(5);
        if (!next || due < next->minute || (due == next->minute && row.rowid < nextRowid)) {
            next = NextReminder{due, task.task.trimmed()};
            nextRowid = row.rowid;
        }
    }
    return next;
}
