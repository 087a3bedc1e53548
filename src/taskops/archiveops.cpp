#include "taskops/archiveops.h"

#include "store/rowio.h"
#include "store/statement.h"
#include "store/taskstore.h"

#include <QSqlQuery>

SelectionAfter restoreArchived(TaskStore &store, const TaskContext &, const std::vector<qint64> &archiveIds)
{
    const QSqlDatabase db = store.database();
    const QString columns = RowIo::columnList();
    // The row comes back with its values exactly as stored, under its old rowid when no row
    // has taken it since (a NULL rowid lets SQLite choose).
    const QString insert = QStringLiteral(
        "INSERT INTO main.tasks (rowid, %1) SELECT CASE WHEN a.TASKROWID IS NULL OR EXISTS "
        "(SELECT 1 FROM main.tasks t WHERE t.rowid = a.TASKROWID) THEN NULL ELSE a.TASKROWID END, %1 "
        "FROM main.archive a WHERE a.rowid = ?").arg(columns);
    SelectionAfter after;
    for (const qint64 id : archiveIds) {
        QSqlQuery q = Statement::run(db, insert, {id});
        if (q.numRowsAffected() != 1)
            continue; // no longer in the archive
        const qint64 rowid = q.lastInsertId().toLongLong();
        q.finish();
        Statement::run(db, QStringLiteral("DELETE FROM main.archive WHERE rowid = ?"), {id});
        after.selected.push_back(rowid);
    }
    if (!after.selected.empty())
        after.current = after.selected.front();
    return after;
}
