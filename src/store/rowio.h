#pragma once

#include "store/taskrecord.h"

#include <QSqlQuery>
#include <QVariant>

class SqliteRows;

// Conversions between task records and SQL values, shared by the live list and the
// statement runner.
namespace RowIo {

// "DATE, TIME, ..., TYPEKEY": the sixteen task columns in table order.
QString columnList();

// The statement with its column list replaced: "select <columns> from tasks where ..."
// becomes "select " + columns + " from tasks where ...". Throws StoreError when the text
// is not a SELECT with a from clause.
QString withColumns(const QString &sql, const QString &columns);

// A value as it is bound: dates as ISO texts, empty texts as '' (never NULL).
QVariant boundValue(const QVariant &value);

// The sixteen task columns of the query's current row, starting at firstColumn.
TaskRecord readRecord(const QSqlQuery &query, int firstColumn);
TaskRecord readRecord(const SqliteRows &rows, int firstColumn);

// Writes the sixteen task columns of a row of `table` (a new row when rowid is 0) in one
// statement, which SQLite commits on its own; returns the row's rowid. Throws StoreError.
qint64 writeRow(const QSqlDatabase &db, const QString &table, qint64 rowid,
                const TaskRecord &record);

} // namespace RowIo
