/*
 * Keeps deleted task rows through a gate of each connection: install creates a one-row temporary
 * table and a temporary trigger on main.tasks that copies each deleted row into archive while keep
 * is set and suspended is zero. setReason and clearReason fill the gate's reason and moment, which
 * the trigger reads through coalesce. Suspension raises and lowers the suspended count around
 * writes that are not leaving. list reads the archive newest first and filters by words in memory,
 * while trim and count work on the table directly.
 */
#include "store/archive.h"

#include "common/searchtext.h"
#include "store/rowio.h"
#include "store/schema.h"
#include "store/sqliterows.h"
#include "store/statement.h"
#include "store/storeerror.h"

#include <QSqlQuery>

namespace Archive {

namespace {

const QString kMomentFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

QStringList taskColumnNames()
{
    QStringList names;
    for (const ColumnDef &c : taskColumns())
        names << QString::fromLatin1(c.name);
    return names;
}

bool gateExists(const QSqlDatabase &db)
{
    // Temporary objects are listed in temp.sqlite_master, so this tells whether install already
    // ran on this connection.
    QSqlQuery q = Statement::run(db, QStringLiteral("SELECT count(*) FROM temp.sqlite_master WHERE name = 'vex_archive_gate'"));
    return Statement::next(q) && q.value(0).toInt() > 0;
}

// A text as an SQL literal. The bookkeeping runner takes no parameters; the reason is a
// command's name, but it is quoted as any text would be.
QString quoted(QString text)
{
    // Doubling each single quote is SQL's escape, so it's becomes 'it''s' and the text cannot end
    // the literal early.
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

QString momentText(const QDateTime &moment)
{
    return moment.toString(kMomentFormat);
}

void install(const QSqlDatabase &db, bool keep)
{
    // NOTE: a trigger of the file cannot see this connection's temporary table, and the
    // reason lives there, so the catch is a temporary trigger of the connection: another
    // program deleting rows archives nothing, and the file holds no trigger it must know.
    if (!gateExists(db)) {
        // The gate holds one row, inserted next, which the trigger's subselects read; keep starts
        // at 0 until the update at the end of install.
        Statement::run(db, QStringLiteral("CREATE TEMP TABLE vex_archive_gate (keep INTEGER NOT NULL, "
                                          "suspended INTEGER NOT NULL, reason TEXT, moment TEXT)"));
        runBookkeeping(db, QStringLiteral("INSERT INTO temp.vex_archive_gate VALUES (0, 0, NULL, NULL)"));
        const QStringList columns = taskColumnNames();
        QStringList old;
        for (const QString &c : columns)
            old << QStringLiteral("OLD.") + c;
        // Both column lists come from taskColumns in the same order, so each archive column gets
        // the OLD value of the same task column; coalesce falls back to the local time of the
        // deletion and "Deleted" when no reason is set.
        Statement::run(db, QStringLiteral(
            "CREATE TEMP TRIGGER vex_archive_catch AFTER DELETE ON main.tasks "
            "WHEN (SELECT keep AND NOT suspended FROM vex_archive_gate) "
            "BEGIN INSERT INTO archive (%1, ARCHIVED, REASON, TASKROWID) VALUES (%2, "
            "coalesce((SELECT moment FROM vex_archive_gate), strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')), "
            "coalesce((SELECT reason FROM vex_archive_gate), 'Deleted'), OLD.rowid); END")
                               .arg(columns.join(QStringLiteral(", ")), old.join(QStringLiteral(", "))));
    }
    // Runs on every call, also when the gate already existed, so a later install switches keeping
    // on or off.
    runBookkeeping(db, QStringLiteral("UPDATE temp.vex_archive_gate SET keep = %1").arg(keep ? 1 : 0));
}

void setReason(const QSqlDatabase &db, const QString &reason, const QDateTime &moment)
{
    runBookkeeping(db, QStringLiteral("UPDATE temp.vex_archive_gate SET reason = %1, moment = '%2'")
                           .arg(quoted(reason), momentText(moment)));
}

void clearReason(const QSqlDatabase &db)
{
    runBookkeeping(db, QStringLiteral("UPDATE temp.vex_archive_gate SET reason = NULL, moment = NULL"));
}

Suspension::Suspension(const QSqlDatabase &db) : m_db(db)
{
    if (gateExists(m_db)) {
        // A count rather than a flag, so nested suspensions keep the archive off until the
        // outermost ends; without a gate the object does nothing.
        runBookkeeping(m_db, QStringLiteral("UPDATE temp.vex_archive_gate SET suspended = suspended + 1"));
        m_active = true;
    }
}

Suspension::~Suspension()
{
    if (!m_active)
        return;
    try {
        // max keeps the count from going below zero; a failure is only logged, since a throw out
        // of a destructor would end the program.
        runBookkeeping(m_db, QStringLiteral("UPDATE temp.vex_archive_gate SET suspended = max(suspended - 1, 0)"));
    } catch (const StoreError &e) {
        qWarning("The archive could not be switched back on: %s", qPrintable(e.message()));
    }
}

std::vector<ArchivedTask> list(QSqlDatabase db, const QStringList &words, int limit)
{
    std::vector<ArchivedTask> rows;
    sqlite3 *handle = sqliteHandleOf(db);
    if (!handle)
        throw StoreError(QStringLiteral("The task file is not open."));
    SqliteRows q(handle, QStringLiteral("SELECT rowid, ARCHIVED, REASON, TASKROWID, %1 FROM main.archive "
                                        "ORDER BY ARCHIVED DESC, rowid DESC")
                             .arg(RowIo::columnList())
                             .toUtf8());
    while (q.next()) {
        ArchivedTask row;
        row.record = RowIo::readRecord(q, 4);
        // The filter runs on each row read, so limit counts matching rows only; the four fields go
        // into one text, one per line.
        if (!words.isEmpty()) {
            const QString text = row.record.value(TaskField::Task).toString() + QLatin1Char('\n')
                + row.record.value(TaskField::Comment).toString() + QLatin1Char('\n')
                + row.record.value(TaskField::Project).toString() + QLatin1Char('\n')
                + row.record.value(TaskField::DoerKey).toString();
            if (!SearchText::matches(text, words))
                continue;
        }
        row.id = q.int64(0);
        row.archived = QDateTime::fromString(q.value(1).toString(), kMomentFormat);
        row.reason = q.value(2).toString();
        row.taskRowid = q.int64(3);
        rows.push_back(std::move(row));
        // A limit of 0 or less reads every row.
        if (limit > 0 && int(rows.size()) >= limit)
            break;
    }
    return rows;
}

int trim(QSqlDatabase db, const QDateTime &cutoff)
{
    // Comparing moments as text works because the fixed-width format sorts in time order.
    QSqlQuery q = Statement::run(db, QStringLiteral("DELETE FROM main.archive WHERE ARCHIVED < ?"), {momentText(cutoff)});
    return q.numRowsAffected();
}

int count(QSqlDatabase db)
{
    QSqlQuery q = Statement::run(db, QStringLiteral("SELECT count(*) FROM main.archive"));
    return Statement::next(q) ? q.value(0).toInt() : 0;
}

} // namespace Archive
