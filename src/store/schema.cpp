#include "store/schema.h"

#include "store/refkey.h"
#include "store/statement.h"
#include "store/storeerror.h"
#include "store/taskrecord.h"

#include <QFile>
#include <QHash>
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

namespace {

// A text column as the index reads it: "ё" written "е", so that the tokenizer, which folds
// case but keeps the two apart, makes the same token of both. Texts without either letter
// (nearly all) are taken as they are.
QString indexedText(const QString &column)
{
    return QStringLiteral("CASE WHEN instr(%1, 'ё') OR instr(%1, 'Ё') "
                          "THEN replace(replace(%1, 'ё', 'е'), 'Ё', 'Е') ELSE %1 END")
        .arg(column);
}

const QStringList &indexedColumns()
{
    static const QStringList columns{QStringLiteral("TASK"), QStringLiteral("COMMENT"),
                                     QStringLiteral("PROJECT"), QStringLiteral("DOERKEY")};
    return columns;
}

QStringList indexedTexts(const QString &prefix)
{
    QStringList texts;
    for (const QString &c : indexedColumns())
        texts << indexedText(prefix + c);
    return texts;
}

// The index's objects, in creation order: name, type, statement.
struct IndexObject
{
    QString name;
    QString type;
    QString sql;
};

QList<IndexObject> indexObjects()
{
    const QString columns = indexedColumns().join(QStringLiteral(", "));
    const QString fromView = QStringLiteral("INSERT INTO tasks_fts (rowid, %1) SELECT id, %1 FROM tasks_fts_text "
                                            "WHERE id = NEW.rowid;").arg(columns);
    const QString removeOld = QStringLiteral("INSERT INTO tasks_fts (tasks_fts, rowid, %1) VALUES ('delete', OLD.rowid, %2);")
                                  .arg(columns, indexedTexts(QStringLiteral("OLD.")).join(QStringLiteral(", ")));
    return {
        {QStringLiteral("tasks_fts_text"), QStringLiteral("view"),
         QStringLiteral("CREATE VIEW tasks_fts_text (id, %1) AS SELECT rowid, %2 FROM tasks")
             .arg(columns, indexedTexts({}).join(QStringLiteral(", ")))},
        // detail=none and columnsize=0: the index answers which rows hold a word, which is
        // all a search of word prefixes asks, at a fraction of the size of positions.
        {QStringLiteral("tasks_fts"), QStringLiteral("table"),
         QStringLiteral("CREATE VIRTUAL TABLE tasks_fts USING fts5(%1, content='tasks_fts_text', content_rowid='id', "
                        "tokenize='unicode61 remove_diacritics 0', detail=none, columnsize=0)")
             .arg(columns)},
        {QStringLiteral("tasks_fts_insert"), QStringLiteral("trigger"),
         QStringLiteral("CREATE TRIGGER tasks_fts_insert AFTER INSERT ON tasks BEGIN %1 END").arg(fromView)},
        {QStringLiteral("tasks_fts_delete"), QStringLiteral("trigger"),
         QStringLiteral("CREATE TRIGGER tasks_fts_delete AFTER DELETE ON tasks BEGIN %1 END").arg(removeOld)},
        {QStringLiteral("tasks_fts_update"), QStringLiteral("trigger"),
         QStringLiteral("CREATE TRIGGER tasks_fts_update AFTER UPDATE OF %1 ON tasks BEGIN %2 %3 END")
             .arg(columns, removeOld, fromView)},
    };
}

QString archiveStatement()
{
    QStringList columns;
    for (const ColumnDef &c : taskColumns())
        columns << columnSql(c);
    columns << QStringLiteral("ARCHIVED TEXT NOT NULL DEFAULT ''") << QStringLiteral("REASON TEXT NOT NULL DEFAULT ''")
            << QStringLiteral("TASKROWID INTEGER");
    return QStringLiteral("CREATE TABLE archive (%1)").arg(columns.join(QStringLiteral(", ")));
}

// name -> type of every object of the file.
QHash<QString, QString> schemaObjects(QSqlDatabase &db)
{
    QHash<QString, QString> objects;
    QSqlQuery q = Statement::run(db, QStringLiteral("SELECT name, type FROM main.sqlite_master"));
    while (Statement::next(q))
        objects.insert(q.value(0).toString().toLower(), q.value(1).toString());
    return objects;
}

void createIndexObjects(QSqlDatabase &db)
{
    for (const IndexObject &o : indexObjects()) {
        // The names are the program's own, never user input.
        const QString kind = o.type == QLatin1String("view") ? QStringLiteral("VIEW")
            : o.type == QLatin1String("trigger")             ? QStringLiteral("TRIGGER")
                                                              : QStringLiteral("TABLE");
        Statement::run(db, QStringLiteral("DROP %1 IF EXISTS %2").arg(kind, o.name));
    }
    for (const IndexObject &o : indexObjects())
        Statement::run(db, o.sql);
    Statement::run(db, QStringLiteral("INSERT INTO tasks_fts (tasks_fts) VALUES ('rebuild')"));
}

template <typename Work>
void inTransaction(QSqlDatabase &db, Work work)
{
    if (!db.transaction())
        throw StoreError(db.lastError().text());
    try {
        work();
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        const QString text = db.lastError().text();
        db.rollback();
        throw StoreError(text);
    }
}

} // namespace

IndexChanges createIndexAndArchive(QSqlDatabase &db)
{
    const QHash<QString, QString> objects = schemaObjects(db);
    IndexChanges changes;
    for (const IndexObject &o : indexObjects()) {
        if (objects.value(o.name) != o.type)
            changes.indexBuilt = true;
    }
    changes.archiveCreated = objects.value(QStringLiteral("archive")) != QLatin1String("table");
    if (!changes.indexBuilt && !changes.archiveCreated)
        return changes;
    inTransaction(db, [&] {
        if (changes.archiveCreated) {
            Statement::run(db, archiveStatement());
            Statement::run(db, QStringLiteral("CREATE INDEX archive_archived ON archive (ARCHIVED)"));
        }
        if (changes.indexBuilt)
            createIndexObjects(db);
    });
    return changes;
}

void rebuildIndex(QSqlDatabase &db)
{
    inTransaction(db, [&] { createIndexObjects(db); });
}

} // namespace Schema
