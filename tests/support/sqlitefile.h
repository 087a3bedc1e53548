#pragma once

#include <QDate>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>

// Work on a task database file from outside the store, as a hand edit or a damaged disk
// would: a connection of its own, closed again before the function returns.
namespace SqliteFile {

// Runs work on a connection to path; returns whether it opened and work returned true.
inline bool with(const QString &path, const std::function<bool(QSqlDatabase &)> &work)
{
    const QString name = QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open() && work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

inline bool exec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

// Adds count tasks dated date, "task 0" .. "task <count-1>", each long enough that a page
// of the file holds only a few of them.
inline bool addTasks(const QString &path, int count, const QDate &date)
{
    return with(path, [&](QSqlDatabase &db) {
        if (!db.transaction())
            return false;
        QSqlQuery q(db);
        if (!q.prepare(QStringLiteral("insert into tasks (DATE, TIME, TASK, COMMENT) values (?, ?, ?, ?)")))
            return false;
        for (int i = 0; i < count; ++i) {
            q.addBindValue(date.toString(Qt::ISODate));
            q.addBindValue(QStringLiteral("%1:%2").arg(i / 60 % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("task %1").arg(i));
            q.addBindValue(QString(200, QLatin1Char('c')));
            if (!q.exec())
                return false;
        }
        return db.commit();
    });
}

// Zeroes the type byte of the nth leaf page of a table or index, so that every read of that
// page fails as a damaged disk image.
inline bool damageLeafPage(const QString &path, const QString &object, int nth)
{
    qint64 page = 0, pageSize = 0;
    const bool found = with(path, [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA page_size")) || !q.next())
            return false;
        pageSize = q.value(0).toLongLong();
        if (!q.prepare(QStringLiteral("select pageno from dbstat where name = ? and pagetype = 'leaf' "
                                      "order by pageno limit 1 offset ?")))
            return false;
        q.addBindValue(object);
        q.addBindValue(nth);
        if (!q.exec() || !q.next())
            return false;
        page = q.value(0).toLongLong();
        return true;
    });
    if (!found)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek((page - 1) * pageSize))
        return false;
    return file.write("\0", 1) == 1;
}

// Rebuilds table without one of its columns, the way a hand edit in the sqlite3 shell does
// (the rows stay; declared types, defaults and indexes of the table go).
inline bool dropColumn(const QString &path, const QString &table, const QString &column)
{
    return with(path, [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
            return false;
        QStringList keep;
        while (q.next()) {
            if (q.value(1).toString().compare(column, Qt::CaseInsensitive) != 0)
                keep << q.value(1).toString();
        }
        // A file made before the search index had none; the index's view would hold the
        // table's old columns.
        if (table.compare(QLatin1String("tasks"), Qt::CaseInsensitive) == 0
            && !(exec(db, QStringLiteral("drop table if exists tasks_fts"))
                 && exec(db, QStringLiteral("drop view if exists tasks_fts_text"))))
            return false;
        return exec(db, QStringLiteral("create table rebuilt as select %1 from %2").arg(keep.join(QLatin1Char(',')), table))
            && exec(db, QStringLiteral("drop table %1").arg(table))
            && exec(db, QStringLiteral("alter table rebuilt rename to %1").arg(table));
    });
}

} // namespace SqliteFile
