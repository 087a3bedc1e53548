#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

// The one way the store runs a statement: prepared, every value bound by position, run, and
// checked at each step. Failures throw StoreError with the engine's text.
namespace Statement {

// Prepares sql, binds params in order (dates as ISO texts, empty texts as ''), runs it.
// A SELECT is read forward only.
QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {});

// Runs a query prepared by an earlier run() again with new params (SQLite keeps its plan).
void rerun(QSqlQuery &prepared, const QVariantList &params);

// Steps to the next row: false at the end. NOTE: QSqlQuery::next() is false both at the end
// and on a read error (a damaged page); this tells them apart and throws on the error.
bool next(QSqlQuery &query);

} // namespace Statement
