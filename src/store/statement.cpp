#include "store/statement.h"

#include "store/rowio.h"
#include "store/storeerror.h"

#include <QSqlError>

namespace Statement {

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw StoreError(q.lastError().text());
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, RowIo::boundValue(params[i]));
    if (!q.exec())
        throw StoreError(q.lastError().text());
    return q;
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
