#include "store/schema.h"

#include "store/refkey.h"
#include "store/statement.h"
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

// One column of a table: its name and its definition for CREATE TABLE and ADD COLUMN.
struct TableColumn
{
    QString name;
    QString sql;
};

QList<TableColumn> tableColumns(const QString &table)
{
    const auto text = [](const char *name) {
        return TableColumn{QString::fromLatin1(name),
                           QString::fromLatin1(name) + QStringLiteral(" TEXT NOT NULL DEFAULT '' COLLATE RTRIM")};
    };
    QList<TableColumn> columns;
    if (table == QLatin1String("tasks") || table == QLatin1String("clipbrd")) {
        for (const ColumnDef &c : taskColumns())
            columns.append({QString::fromLatin1(c.name), columnSql(c)});
        if (table == QLatin1String("clipbrd"))
            columns.append(text("KEY"));
        return columns;
    }
    columns = {text("KEY"), text("NAME")};
    if (table.endsWith(QLatin1String("_type")))
        columns.append(text("MARK"));
    return columns;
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

// The column names of an existing table, as the file declares them.
QStringList columnNames(QSqlDatabase &db, const QString &table)
{
    // The table name is one of the program's own fixed names, never user input.
    QSqlQuery q = Statement::run(db, QStringLiteral("PRAGMA table_info(%1)").arg(table));
    QStringList names;
    while (Statement::next(q))
        names << q.value(1).toString();
    return names;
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
    QStringList columns;
    for (const TableColumn &c : tableColumns(table))
        columns << c.sql;
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(QStringLiteral(", ")));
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

SchemaChanges createMissingTables(QSqlDatabase &db)
{
    const QStringList existing = db.tables();
    SchemaChanges changes;
    QStringList present;
    for (const QString &table : tableNames()) {
        if (existing.contains(table, Qt::CaseInsensitive))
            present << table;
        else
            changes.createdTables << table;
    }
    // Columns a table of an older or hand-edited file lacks. Every column has a default, so
    // adding it keeps every row; a file that cannot take it is refused as a whole, since the
    // statements of the task list name every column.
    QStringList additions;
    for (const QString &table : present) {
        const QStringList have = columnNames(db, table);
        for (const TableColumn &c : tableColumns(table)) {
            if (!have.contains(c.name, Qt::CaseInsensitive)) {
                changes.addedColumns << table + QLatin1Char('.') + c.name;
                additions << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, c.sql);
            }
        }
    }
    if (changes.createdTables.isEmpty() && additions.isEmpty()) {
        addMissingIndexes(db, present);
        return changes;
    }

    if (!db.transaction())
        throw StoreError(db.lastError().text());
    try {
        for (qsizetype i = 0; i < additions.size(); ++i) {
            try {
                Statement::run(db, additions[i]);
            } catch (const StoreError &e) {
                const QStringList where = changes.addedColumns[i].split(QLatin1Char('.'));
                throw StoreError(QStringLiteral("The table %1 has no column %2, and the column cannot be added: %3")
                                     .arg(where[0], where[1], e.message()));
            }
        }
        for (const QString &table : changes.createdTables) {
            Statement::run(db, createStatement(table));
            for (const QString &index : indexStatements(table))
                Statement::run(db, index);
            const bool hasMark = table.endsWith(QLatin1String("_type"));
            const QString insert = hasMark
                ? QStringLiteral("INSERT INTO %1 (KEY, NAME, MARK) VALUES (?, ?, ?)").arg(table)
                : QStringLiteral("INSERT INTO %1 (KEY, NAME) VALUES (?, ?)").arg(table);
            for (const ReferenceRow &row : shippedRows(table)) {
                QVariantList values{row.key, row.name};
                if (hasMark)
                    values << row.mark;
                Statement::run(db, insert, values);
            }
        }
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw StoreError(db.lastError().text());
    addMissingIndexes(db, present);
    return changes;
}

} // namespace Schema
