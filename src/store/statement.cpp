/*
 * Wraps QSqlQuery so that a failing prepare, run or row step throws StoreError with the driver's
 * error text.
 */
#include "store/statement.h"

#include "store/rowio.h"
#include "store/storeerror.h"

#include <QSqlError>

namespace Statement {

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q(db);
    // Set before prepare and exec, so Qt keeps no earlier rows for scrolling back.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw StoreError(q.lastError().text());
    rerun(q, params);
    return q;
}

void rerun(QSqlQuery &prepared, const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i)
        prepared.bindValue(i, RowIo::boundValue(params[i]));
    if (!prepared.exec())
        throw StoreError(prepared.lastError().text());
}

bool next(QSqlQuery &query)
{
    if (query.next())
        return true;
    if (query.lastError().isValid())
        throw StoreError(query.lastError().text());
    return false;
}

} // namespace Statement
