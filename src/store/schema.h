#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The nine task tables: their columns, indexes and the reference rows that ship with the
// program (data/reference/*.tsv, compiled in as resources).
namespace Schema {

// Every table name, in creation order.
const QStringList &tableNames();

// What createMissingTables changed in a file.
struct SchemaChanges
{
    QStringList createdTables; // in creation order
    QStringList addedColumns;  // "tasks.PROJECT"
};

// Creates each table that is missing, with its indexes, and fills a newly created
// reference table with its shipped rows; adds to an existing table each column it lacks,
// with the column's default in every row. All of it is one transaction. Tables that exist
// keep their rows; an index of theirs that is missing is added (or, when the file cannot
// take it, left out). Throws StoreError with the engine's text when a statement fails,
// and then the file is left as it was.
SchemaChanges createMissingTables(QSqlDatabase &db);

// The column list of a table for CREATE TABLE (exposed for tests and the benchmark tools).
QString createStatement(const QString &table);

struct ReferenceRow
{
    QString key;  // 10-character RefKey
    QString name;
    QString mark; // type tables only
};

// The shipped rows of a reference table ("priority", "en_type", ...); empty for others.
QList<ReferenceRow> shippedRows(const QString &table);

// The search index of the task texts and the archive of rows that left `tasks`.
//
// The index is SQLite's full-text index (FTS5) `tasks_fts` over TASK, COMMENT, PROJECT and
// DOERKEY, with external content: the view `tasks_fts_text` gives each row's texts with "ё"
// written "е" (so a search for either finds both), and three triggers of the file
// (`tasks_fts_insert`, `tasks_fts_delete`, `tasks_fts_update`) change the index in the same
// statement, and so the same transaction, as the row. Table `archive` holds every column of
// `tasks`, then ARCHIVED, REASON and TASKROWID (see store/archive.h).
struct IndexChanges
{
    bool indexBuilt = false;      // the index was missing (or incomplete) and was built
    bool archiveCreated = false;
};

// Creates what of the index and the archive is missing, in one transaction; an index that
// lacks a piece is made anew and filled from the rows. Throws StoreError (the file is then
// left as it was); a SQLite without FTS5 throws too, and the caller goes on without search.
IndexChanges createIndexAndArchive(QSqlDatabase &db);
// Makes the index anew from the rows (a damaged index), in one transaction.
void rebuildIndex(QSqlDatabase &db);

// The archive's columns after the task columns.
inline constexpr const char *ArchiveExtraColumns[] = {"ARCHIVED", "REASON", "TASKROWID"};

} // namespace Schema
