/*
 * Converts task records to and from SQL values for the sixteen task columns. columnList,
 * readRecord and writeRow all follow the column order of taskColumns(), so a value's position in a
 * row or a parameter list is its TaskField number. writeRow builds one INSERT or UPDATE from that
 * order and runs it through Statement::run. boundValue and withColumns prepare values and
 * statement texts for other callers.
 */
#include "store/rowio.h"

#include "store/dmydate.h"
#include "store/sqliterows.h"
#include "store/statement.h"
#include "store/storeerror.h"

#include <QStringList>

namespace RowIo {

QString columnList()
{
    // Built on the first call and reused after that, so every later call returns the same joined
    // text.
    static const QString list = [] {
        QStringList names;
        for (const ColumnDef &c : taskColumns())
            names << QString::fromLatin1(c.name);
        return names.join(QStringLiteral(", "));
    }();
    return list;
}

QString withColumns(const QString &sql, const QString &columns)
{
    // The first "from" with white space on both sides ends the column list.
    qsizetype at = -1;
    // The bound i + 5 < size keeps sql[i + 5] in range, and the match needs white space after
    // "from". For "select a from t", i = 8 matches, and the result is "select " + columns + " from
    // t".
    for (qsizetype i = 0; i + 5 < sql.size(); ++i) {
        if (sql[i].isSpace() && sql[i + 5].isSpace()
            && QStringView(sql).mid(i + 1, 4).compare(QLatin1String("from"), Qt::CaseInsensitive) == 0) {
            at = i;
            break;
        }
    }
    // A text without a spaced "from", or one that does not start with "select", is refused before
    // any rewriting.
    if (at < 0 || !sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
        throw StoreError(QStringLiteral("Not a statement over the task table: %1").arg(sql));
    return QStringLiteral("select ") + columns + sql.mid(at);
}

QVariant boundValue(const QVariant &v)
{
    // Text columns are NOT NULL: an empty text is stored as '', never as NULL.
    const auto nonNull = [](const QString &s) { return s.isNull() ? QString::fromLatin1("") : s; };
    // A date becomes its ISO text; if that text is null it is bound as '' like any other empty
    // text.
    if (v.typeId() == QMetaType::QDate)
        return nonNull(DmyDate::toIso(v.toDate()));
    if (v.typeId() == QMetaType::QString)
        return nonNull(v.toString());
    return v;
}

namespace {

template<typename Row>
TaskRecord recordFrom(const Row &row, int firstColumn)
{
    TaskRecord r;
    for (int i = 0; i < TaskFieldCount; ++i) {
        const auto field = static_cast<TaskField>(i);
        const QVariant v = row.value(firstColumn + i);
        // Date columns are parsed from their ISO text, text columns are read as strings, and a
        // NULL number stays an invalid QVariant rather than becoming 0.
        switch (columnDef(field).kind) {
        case ColumnKind::Date: r.setValue(field, DmyDate::fromIso(v.toString())); break;
        case ColumnKind::Text: r.setValue(field, v.toString()); break;
        case ColumnKind::Number: r.setValue(field, v.isNull() ? QVariant() : v); break;
        }
    }
    return r;
}

} // namespace

TaskRecord readRecord(const QSqlQuery &q, int firstColumn)
{
    return recordFrom(q, firstColumn);
}

TaskRecord readRecord(const SqliteRows &rows, int firstColumn)
{
    return recordFrom(rows, firstColumn);
}

qint64 writeRow(const QSqlDatabase &db, const QString &table, qint64 rowid,
                const TaskRecord &record)
{
    QStringList marks, sets;
    for (const ColumnDef &c : taskColumns()) {
        marks << QStringLiteral("?");
        sets << QString::fromLatin1(c.name) + QStringLiteral(" = ?");
    }
    // The table is one of the program's own names, never user input.
    const QString sql = rowid == 0
        ? QStringLiteral("insert into %1 (%2) values (%3)")
              .arg(table, columnList(), marks.join(QLatin1Char(',')))
        : QStringLiteral("update %1 set %2 where rowid = ?")
              .arg(table, sets.join(QStringLiteral(", ")));
    // Parameters follow the column order of the statement; for an update the rowid goes last to
    // fill the WHERE mark.
    QVariantList params;
    for (int i = 0; i < TaskFieldCount; ++i)
        params << record.value(static_cast<TaskField>(i));
    if (rowid != 0)
        params << rowid;
    const QSqlQuery q = Statement::run(db, sql, params);
    if (rowid == 0)
        return q.lastInsertId().toLongLong();
    // An update that touched no row means that rowid no longer exists in the table.
    if (q.numRowsAffected() == 0)
        throw StoreError(QStringLiteral("The task was deleted meanwhile; refresh the list."));
    return rowid;
}

} // namespace RowIo
