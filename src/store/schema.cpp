#include "store/schema.h"

#include "store/refkey.h"
#include "store/storeerror.h"
#include "store/taskrecord.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

static void initDataResources()
{
    // The resources live in a static library; this keeps the linker from dropping them.
    Q_INIT_RESOURCE(data);
}

namespace Schema {

namespace {

// Text columns compare with trailing blanks ignored ("14:30" equals "14:30   ", '' equals
// ten blanks) while leading blanks of a key still count. Dates are ISO texts.
QString columnSql(const ColumnDef &c)
{
    const QString name = QString::fromLatin1(c.name);
    switch (c.kind) {
    case ColumnKind::Date: return name + QStringLiteral(" TEXT NOT NULL DEFAULT ''");
    case ColumnKind::Text: return name + QStringLiteral(" TEXT NOT NULL DEFAULT '' COLLATE RTRIM");
    case ColumnKind::Number: return name + QStringLiteral(" REAL");
    }
    return name;
}

QString taskColumnsSql()
{
    QStringList cols;
    for (const ColumnDef &c : taskColumns())
        cols << columnSql(c);
    return cols.join(QStringLiteral(", "));
}

bool isReferenceTable(const QString &table)
{
    return table == QLatin1String("priority") || table.endsWith(QLatin1String("_state"))
        || table.endsWith(QLatin1String("_type")) || table.endsWith(QLatin1String("_event"));
}

QStringList indexStatements(const QString &table)
{
    // tasks_list_order serves every search by DATE and TIME, and it also holds the two keys
    // the view presets exclude by, so the task list in its default order (Date, Time) is read
    // from the index alone, without a visit to each row: rebuilding it over twenty years of
    // tasks takes half the time. Files made before it keep their (DATE, TIME) index as well.
    if (table == QLatin1String("tasks"))
        return {QStringLiteral("CREATE INDEX IF NOT EXISTS tasks_list_order ON tasks (DATE, TIME, TYPEKEY, STATEKEY)"),
                QStringLiteral("CREATE INDEX IF NOT EXISTS tasks_date2_time2 ON tasks (DATE2, TIME2)")};
    if (table == QLatin1String("clipbrd"))
        return {QStringLiteral("CREATE INDEX IF NOT EXISTS clipbrd_date ON clipbrd (DATE)")};
    return {};
}

// Adds the indexes a table made by an earlier version lacks. An index only makes statements
// faster, so a file that cannot take one (read-only, full disk) is used without it.
void addMissingIndexes(QSqlDatabase &db, const QStringList &tables)
{
    QSqlQuery q(db);
    for (const QString &table : tables) {
        for (const QString &index : indexStatements(table)) {
            if (!q.exec(index))
                qWarning("Index not added: %s", qPrintable(q.lastError().text()));
        }
    }
}

void exec(QSqlQuery &q, const QString &sql)
{
    if (!q.exec(sql))
        throw StoreError(q.lastError().text());
}

} // namespace

const QStringList &tableNames()
{
    static const QStringList names{
        QStringLiteral("tasks"), QStringLiteral("clipbrd"), QStringLiteral("priority"),
        QStringLiteral("en_state"), QStringLiteral("ru_state"),
        QStringLiteral("en_type"), QStringLiteral("ru_type"),
        QStringLiteral("en_event"), QStringLiteral("ru_event")};
    return names;
}

QString createStatement(const QString &table)
{
    const QString key = QStringLiteral("KEY TEXT NOT NULL DEFAULT '' COLLATE RTRIM");
    const QString name = QStringLiteral("NAME TEXT NOT NULL DEFAULT '' COLLATE RTRIM");
    QString columns;
    if (table == QLatin1String("tasks"))
        columns = taskColumnsSql();
    else if (table == QLatin1String("clipbrd"))
        columns = taskColumnsSql() + QStringLiteral(", ") + key;
    else if (table.endsWith(QLatin1String("_type")))
        columns = key + QStringLiteral(", ") + name
                + QStringLiteral(", MARK TEXT NOT NULL DEFAULT '' COLLATE RTRIM");
    else
        columns = key + QStringLiteral(", ") + name;
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns);
}

QList<ReferenceRow> shippedRows(const QString &table)
{
    if (!isReferenceTable(table))
        return {};
    initDataResources();
    QFile file(QStringLiteral(":/data/reference/%1.tsv").arg(table));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<ReferenceRow> rows;
    const QString text = QString::fromUtf8(file.readAll());
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (cells.size() < 2)
            continue;
        rows.append({RefKey::fromNumber(cells[0].toLongLong()), cells[1],
                     cells.size() > 2 ? cells[2] : QString()});
    }
    return rows;
}

void createMissingTables(QSqlDatabase &db)
{
    const QStringList existing = db.tables();
    QStringList missing;
    for (const QString &table : tableNames()) {
        if (!existing.contains(table, Qt::CaseInsensitive))
            missing << table;
    }
    QStringList present = tableNames();
    for (const QString &table : missing)
        present.removeAll(table);
    addMissingIndexes(db, present);
    if (missing.isEmpty())
        return;

    if (!db.transaction())
        throw StoreError(db.lastError().text());
    try {
        QSqlQuery q(db);
        for (const QString &table : missing) {
            exec(q, createStatement(table));
            for (const QString &index : indexStatements(table))
                exec(q, index);
            const bool hasMark = table.endsWith(QLatin1String("_type"));
            const QString insert = hasMark
                ? QStringLiteral("INSERT INTO %1 (KEY, NAME, MARK) VALUES (?, ?, ?)").arg(table)
                : QStringLiteral("INSERT INTO %1 (KEY, NAME) VALUES (?, ?)").arg(table);
            const QList<ReferenceRow> rows = shippedRows(table);
            if (rows.isEmpty())
                continue;
            if (!q.prepare(insert))
                throw StoreError(q.lastError().text());
            for (const ReferenceRow &row : rows) {
                q.addBindValue(row.key);
                q.addBindValue(row.name);
                if (hasMark)
                    q.addBindValue(row.mark);
                if (!q.exec())
                    throw StoreError(q.lastError().text());
            }
        }
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw StoreError(db.lastError().text());
}

} // namespace Schema
