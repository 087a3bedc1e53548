/*
 * Reads a reference table into a list ordered by name and a hash from each key to its position in
 * that list, so name and mark lookups cost no query.
 */
#include "store/referencetable.h"

#include "store/statement.h"
#include "store/storeerror.h"

#include <QSqlQuery>
#include <QSqlRecord>

void ReferenceTable::load(QSqlDatabase &db, const QString &table)
{
    // Clearing first means a load that throws leaves the table closed and empty rather than
    // holding the previous table's rows.
    clear();
    m_table = table;
    // The table name is one of the program's own fixed names, never user input.
    QSqlQuery q = Statement::run(db, QStringLiteral("select * from %1 order by name").arg(table));
    const QSqlRecord rec = q.record();
    const int keyCol = rec.indexOf(QStringLiteral("KEY"));
    const int nameCol = rec.indexOf(QStringLiteral("NAME"));
    // MARK is optional; without it every row gets an empty mark.
    const int markCol = rec.indexOf(QStringLiteral("MARK"));
    if (keyCol < 0 || nameCol < 0)
        throw StoreError(QStringLiteral("Table %1 has no KEY or NAME column").arg(table));
    while (Statement::next(q)) {
        Row row{q.value(keyCol).toString(), q.value(nameCol).toString(),
                markCol >= 0 ? q.value(markCol).toString() : QString()};
        // A duplicate key overwrites the earlier hash entry, so lookups find the last such row in
        // name order while rows keeps both.
        m_byKey.insert(row.key, m_rows.size());
        m_rows.append(std::move(row));
    }
    m_open = true;
}

void ReferenceTable::clear()
{
    m_open = false;
    m_rows.clear();
    m_byKey.clear();
}

QString ReferenceTable::name(const QString &key) const
{
    const auto it = m_byKey.constFind(key);
    return it == m_byKey.constEnd() ? QString() : m_rows[*it].name;
}

QString ReferenceTable::mark(const QString &key) const
{
    const auto it = m_byKey.constFind(key);
    return it == m_byKey.constEnd() ? QString() : m_rows[*it].mark;
}
