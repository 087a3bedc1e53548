/*
 * Records which rows of tasks, clipbrd and archive change inside one transaction, and writes
 * recorded images back. install() runs once per journal: it reads each table's columns from the
 * file and creates temporary journal tables and triggers, which act only while the single row of
 * the temporary gate table has active = 1. begin() opens the transaction, empties the journals and
 * turns the gate on. commit() turns the gate off, takes the first note of each rowid as the row's
 * before image and reads the live row as its after image, then commits. write() replays one side
 * of the images and checks each row against the other side first.
 */
#include "store/rowjournal.h"

#include "store/archive.h"

#include "store/sqliterows.h"
#include "store/statement.h"
#include "store/storeerror.h"

#include <QSqlError>
#include <QSqlQuery>

#include <QHash>

namespace {

// A column's value as stored: NULL as an invalid QVariant, an empty text as '' (the text
// columns are NOT NULL, so the two must never be confused when a row is written back).
QVariant storedValue(const QSqlQuery &q, int column)
{
    if (q.isNull(column))
        return {};
    const QVariant v = q.value(column);
    // A null text is turned into '' so that a row written back binds an empty text, never NULL.
    if (v.typeId() == QMetaType::QString && v.toString().isNull())
        return QString::fromLatin1("");
    return v;
}

// Whether a row is as an image recorded it; the reminder and do flags do not count (the
// reminder check writes them outside any step).
bool sameRow(const QStringList &cols, const std::optional<QVariantList> &row, const std::optional<QVariantList> &image)
{
    // One side missing and the other present always differ; both missing counts as the same row.
    if (row.has_value() != image.has_value())
        return false;
    if (!row)
        return true;
    if (row->size() != image->size())
        return false;
    // Columns are compared by position; the names are upper-cased so the two flag columns are
    // skipped whatever case the file gives them.
    for (int c = 0; c < cols.size() && c < row->size(); ++c) {
        const QString name = cols[c].toUpper();
        if (name == QLatin1String("REMINDFLAG") || name == QLatin1String("DOFLAG"))
            continue;
        if ((*row)[c] != (*image)[c])
            return false;
    }
    return true;
}

// For example, "tasks" gets the journal "vex_journal_tasks".
QString journalTable(const QString &table)
{
    return QStringLiteral("vex_journal_") + table;
}

} // namespace

const QStringList &RowJournal::columns(const QString &table)
{
    // The table must be one of m_tables and install() must already have run; otherwise indexOf
    // gives -1.
    return m_columns[m_tables.indexOf(table)];
}

void RowJournal::install()
{
    if (m_installed)
        return;
    // The file's own columns: a row is written back exactly as it was, whatever the file holds.
    m_columns.clear();
    for (const QString &table : m_tables) {
        QSqlQuery q = Statement::run(db(), QStringLiteral("PRAGMA main.table_info(%1)").arg(table));
        QStringList names;
        while (Statement::next(q))
            names << q.value(1).toString();
        m_columns << names;
    }
    // NOTE: temporary objects live only in this connection and vanish with it; triggers
    // cannot name a schema in their bodies, so the journal tables carry unique names.
    Statement::run(db(), QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS vex_journal_gate (active INTEGER NOT NULL)"));
    QSqlQuery gate = Statement::run(db(), QStringLiteral("SELECT count(*) FROM temp.vex_journal_gate"));
    // The gate row is inserted only when the table is empty, so it holds exactly one row for the
    // WHEN clause of every trigger to read.
    if (Statement::next(gate) && gate.value(0).toInt() == 0)
        runBookkeeping(db(), QStringLiteral("INSERT INTO temp.vex_journal_gate VALUES (0)"));
    for (const QString &table : m_tables) {
        const QStringList &cols = columns(table);
        if (cols.isEmpty())
            continue;
        const QString journal = journalTable(table);
        QStringList old;
        for (const QString &c : cols)
            old << QStringLiteral("OLD.") + c;
        // seq keeps the order of the notes, rid is the rowid, existed tells an insert from an
        // update or delete, and the remaining columns copy the old contents.
        Statement::run(db(), QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (seq INTEGER PRIMARY KEY, rid INTEGER, existed INTEGER, %2)")
                                 .arg(journal, cols.join(QStringLiteral(", "))));
        const QString when = QStringLiteral("WHEN (SELECT active FROM vex_journal_gate)");
        // An insert notes only its rowid with existed = 0, since the row had no earlier contents.
        Statement::run(db(), QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1_ins AFTER INSERT ON main.%2 %3 "
                                            "BEGIN INSERT INTO %1 (rid, existed) VALUES (NEW.rowid, 0); END")
                                 .arg(journal, table, when));
        // UPDATE and DELETE triggers fire BEFORE the change, so OLD still holds the row as it was.
        for (const char *event : {"UPDATE", "DELETE"}) {
            Statement::run(db(), QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1_%2 BEFORE %2 ON main.%3 %4 "
                                                "BEGIN INSERT INTO %1 (rid, existed, %5) VALUES (OLD.rowid, 1, %6); END")
                                     .arg(journal, QString::fromLatin1(event), table, when,
                                          cols.join(QStringLiteral(", ")), old.join(QStringLiteral(", "))));
        }
    }
    m_installed = true;
}

void RowJournal::begin()
{
    if (m_recording)
        throw StoreError(QStringLiteral("A change of the task tables is already being recorded."));
    install();
    // The journals are emptied and the gate is raised inside the transaction, so a rollback undoes
    // both and leaves the gate at 0.
    if (!db().transaction())
        throw StoreError(db().lastError().text());
    try {
        for (const QString &table : m_tables) {
            if (!columns(table).isEmpty())
                runBookkeeping(db(), QStringLiteral("DELETE FROM temp.%1").arg(journalTable(table)));
        }
        runBookkeeping(db(), QStringLiteral("UPDATE temp.vex_journal_gate SET active = 1"));
    } catch (...) {
        db().rollback();
        throw;
    }
    m_recording = true;
}

std::vector<RowImage> RowJournal::commit()
{
    std::vector<RowImage> images;
    try {
        // The gate is lowered first, inside the same transaction, so the gate change commits
        // together with the recorded work.
        runBookkeeping(db(), QStringLiteral("UPDATE temp.vex_journal_gate SET active = 0"));
        for (const QString &table : m_tables) {
            const QStringList &cols = columns(table);
            if (cols.isEmpty())
                continue;
            QHash<qint64, size_t> seen;
            const size_t first = images.size();
            QSqlQuery q = Statement::run(db(), QStringLiteral("SELECT rid, existed, %1 FROM temp.%2 ORDER BY seq")
                                                   .arg(cols.join(QStringLiteral(", ")), journalTable(table)));
            // A row updated twice has two notes, and only the first one (lowest seq) is kept. A
            // row inserted and then updated keeps its insert note, so it has no before image.
            while (Statement::next(q)) {
                const qint64 rowid = q.value(0).toLongLong();
                if (seen.contains(rowid))
                    continue; // the first note of a row holds its contents before the change
                seen.insert(rowid, images.size());
                RowImage image{table, rowid, std::nullopt, std::nullopt};
                if (q.value(1).toInt() != 0) {
                    QVariantList values;
                    for (int i = 0; i < cols.size(); ++i)
                        values << storedValue(q, 2 + i);
                    image.before = values;
                }
                images.push_back(std::move(image));
            }
            // The after image comes from the live table; a row deleted during the stretch gives no
            // result, so its after stays empty.
            for (size_t i = first; i < images.size(); ++i) {
                QSqlQuery row = Statement::run(db(), QStringLiteral("SELECT %1 FROM main.%2 WHERE rowid = ?")
                                                         .arg(cols.join(QStringLiteral(", ")), table),
                                               {images[i].rowid});
                if (Statement::next(row)) {
                    QVariantList values;
                    for (int c = 0; c < cols.size(); ++c)
                        values << storedValue(row, c);
                    images[i].after = values;
                }
            }
            runBookkeeping(db(), QStringLiteral("DELETE FROM temp.%1").arg(journalTable(table)));
        }
        if (!db().commit())
            throw StoreError(db().lastError().text());
    } catch (...) {
        // m_recording is still true at this point, so rollback() really rolls back and then clears
        // the flag.
        rollback();
        throw;
    }
    m_recording = false;
    // A row written back as it was (a save with nothing changed) is no change.
    std::erase_if(images, [](const RowImage &image) { return image.before == image.after; });
    return images;
}

void RowJournal::rollback()
{
    // When nothing is being recorded the call does nothing, so the rollback after a failed commit
    // does not run twice.
    if (!m_recording)
        return;
    m_recording = false;
    // The rollback also turns the gate off: it was set inside the transaction.
    if (!db().rollback())
        qWarning("Rollback failed: %s", qPrintable(db().lastError().text()));
}

void RowJournal::write(const std::vector<RowImage> &images, Side side)
{
    install();
    // Rows written back are not leaving the task list: the archive's own rows come and go
    // with their images instead.
    const Archive::Suspension archiveOff(db());
    if (!db().transaction())
        throw StoreError(db().lastError().text());
    try {
        for (const RowImage &image : images) {
            const QStringList &cols = columns(image.table);
            // For undo (Before) the before image is written and the row must still match the after
            // image; for redo (After) the roles swap.
            const std::optional<QVariantList> &target = side == Side::Before ? image.before : image.after;
            const std::optional<QVariantList> &expected = side == Side::Before ? image.after : image.before;
            QSqlQuery exists = Statement::run(db(), QStringLiteral("SELECT %1 FROM main.%2 WHERE rowid = ?")
                                                        .arg(cols.join(QStringLiteral(", ")), image.table),
                                              {image.rowid});
            const bool present = Statement::next(exists);
            std::optional<QVariantList> current;
            if (present) {
                QVariantList values;
                for (int c = 0; c < cols.size(); ++c)
                    values << storedValue(exists, c);
                current = values;
            }
            // The read is finished before the same row is updated or deleted.
            exists.finish();
            // The check comes before this row is written; the throw reaches the catch, which rolls
            // back every image already written in this call.
            if (!sameRow(cols, current, expected))
                throw JournalConflict(QStringLiteral("A task of this step was changed after it, by a save that is "
                                                     "not in the undo history; the step is left as it is."));
            // A missing target means the row must not exist, so it is deleted if present.
            if (!target) {
                if (present)
                    Statement::run(db(), QStringLiteral("DELETE FROM main.%1 WHERE rowid = ?").arg(image.table), {image.rowid});
                continue;
            }
            QVariantList params = *target;
            if (present) {
                QStringList sets;
                for (const QString &c : cols)
                    sets << c + QStringLiteral(" = ?");
                params << image.rowid;
                Statement::run(db(), QStringLiteral("UPDATE main.%1 SET %2 WHERE rowid = ?")
                                         .arg(image.table, sets.join(QStringLiteral(", "))),
                               params);
            } else {
                // There is one mark for each column plus one for the rowid, which goes first so a
                // deleted row comes back under its old rowid.
                QStringList marks(cols.size() + 1, QStringLiteral("?"));
                params.prepend(image.rowid);
                Statement::run(db(), QStringLiteral("INSERT INTO main.%1 (rowid, %2) VALUES (%3)")
                                         .arg(image.table, cols.join(QStringLiteral(", ")), marks.join(QLatin1Char(','))),
                               params);
            }
        }
        if (!db().commit())
            throw StoreError(db().lastError().text());
    } catch (...) {
        db().rollback();
        throw;
    }
}
