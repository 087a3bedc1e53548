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

} // namespace Schema
