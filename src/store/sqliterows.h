#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QVariant>
#include <QVariantList>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// The SQLite connection behind a Qt connection of the QSQLITE driver; nullptr when the
// connection is closed or is not SQLite. Statements stepped on it take part in the
// connection's transactions like those Qt runs.
sqlite3 *sqliteHandleOf(const QSqlDatabase &db);

// One statement stepped straight on the SQLite connection: no per-row copy into Qt's result
// cache. Values are bound by position as the store binds them (dates as ISO texts, empty
// texts as ''). Failures throw StoreError with the engine's text.
class SqliteRows
{
public:
    SqliteRows(sqlite3 *db, const QByteArray &sql, const QVariantList &params = {});
    ~SqliteRows();
    SqliteRows(const SqliteRows &) = delete;
    SqliteRows &operator=(const SqliteRows &) = delete;

    // Steps to the next row: false at the end; throws on a read error (a damaged page).
    bool next();
    qint64 int64(int column) const;
    // NULL as an invalid QVariant, integers as qint64, reals as double, the rest as text.
    QVariant value(int column) const;

private:
    [[noreturn]] void fail() const;

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// What has been written to the database file: by this connection (its own change count) or
// by any other connection, in this process or another (the file's data version). Equal
// stamps mean every SELECT gives the same rows as before.
struct ChangeStamp
{
    qint64 ownChanges = 0;
    qint64 dataVersion = 0;
    bool operator==(const ChangeStamp &) const = default;
};

// The connection's stamp now; nothing when it cannot be read.
std::optional<ChangeStamp> changeStampOf(sqlite3 *db);
// SQLite's data version of the connection: it moves on when another connection commits.
// Nothing when it cannot be read.
std::optional<qint64> dataVersionOf(sqlite3 *db);

// Runs a statement that writes only the connection's own bookkeeping (temporary tables no
// list shows), and leaves its changes out of the connection's stamp. Throws StoreError.
void runBookkeeping(const QSqlDatabase &db, const QString &sql);
