/*
 * Runs statements straight on the SQLite connection beneath a QSQLITE connection, and keeps a
 * count of each connection's bookkeeping writes. SqliteRows prepares and binds in its constructor,
 * steps with next, reads with int64 or value, and finalizes in its destructor; every engine
 * failure goes through fail as a StoreError. runBookkeeping adds to the count, and changeStampOf
 * subtracts it from the connection's total changes, so bookkeeping writes leave the stamp as it
 * was.
 */
#include "store/sqliterows.h"

#include "store/rowio.h"
#include "store/storeerror.h"

#include "store/statement.h"

#include <QHash>
#include <QMutex>
#include <QSqlDriver>

#include <sqlite3.h>

namespace {

// Changes each connection made to its bookkeeping tables; a closed connection's count goes
// with it (see changeStampOf).
QMutex bookkeepingLock;
// Keyed by connection address and touched only under bookkeepingLock; a connection never counted
// reads as zero through QHash::value.
QHash<sqlite3 *, qint64> bookkeepingChanges;

qint64 bookkeepingOf(sqlite3 *db)
{
    QMutexLocker locked(&bookkeepingLock);
    return bookkeepingChanges.value(db);
}

} // namespace

sqlite3 *sqliteHandleOf(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // Only a handle whose type name is "sqlite3*" is cast, so another driver's handle yields
    // nullptr rather than a wrong pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

SqliteRows::SqliteRows(sqlite3 *db, const QByteArray &sql, const QVariantList &params) : m_db(db)
{
    if (!m_db)
        throw StoreError(QStringLiteral("The task database is not open."));
    if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
        fail();
    // SQLite numbers parameters from 1, hence i + 1 in each bind.
    for (int i = 0; i < params.size(); ++i) {
        const QVariant v = RowIo::boundValue(params[i]);
        int rc = SQLITE_OK;
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            rc = sqlite3_bind_null(m_stmt, i + 1);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            // A null numeric QVariant binds NULL rather than zero.
            rc = v.isNull() ? sqlite3_bind_null(m_stmt, i + 1)
                            : sqlite3_bind_int64(m_stmt, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = v.isNull() ? sqlite3_bind_null(m_stmt, i + 1)
                            : sqlite3_bind_double(m_stmt, i + 1, v.toDouble());
            break;
        default: {
            // A null QString falls through to the text bind and so is stored as '', while a null
            // of any other type binds NULL.
            if (v.isNull() && v.typeId() != QMetaType::QString) {
                rc = sqlite3_bind_null(m_stmt, i + 1);
                break;
            }
            const QByteArray text = v.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, i + 1, text.constData(), int(text.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            fail();
    }
}

SqliteRows::~SqliteRows()
{
    sqlite3_finalize(m_stmt);
}

bool SqliteRows::next()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any other step code throws; fail is [[noreturn]], so no return follows.
    fail();
}

qint64 SqliteRows::int64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

QVariant SqliteRows::value(int column) const
{
    // The stored type of the cell picks the QVariant type: a cell holding 42 gives qint64 42, and
    // a text cell gives QString.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return qint64(sqlite3_column_int64(m_stmt, column));
    case SQLITE_FLOAT: return sqlite3_column_double(m_stmt, column);
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        // The byte count from sqlite3_column_bytes, taken after sqlite3_column_text, gives the
        // exact UTF-8 length.
        return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
    }
    }
}

void SqliteRows::fail() const
{
    throw StoreError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

std::optional<qint64> dataVersionOf(sqlite3 *db)
{
    if (!db)
        return std::nullopt;
    sqlite3_stmt *stmt = nullptr;
    std::optional<qint64> version;
    // A version is given only when both prepare and step succeed; the statement is finalized
    // either way.
    if (sqlite3_prepare_v2(db, "pragma data_version", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return version;
}

std::optional<ChangeStamp> changeStampOf(sqlite3 *db)
{
    const std::optional<qint64> version = dataVersionOf(db);
    if (!version)
        return std::nullopt;
    // For example, 120 total changes with 20 from bookkeeping give ownChanges 100; a later
    // bookkeeping write of 5 rows raises both counts, leaving 100.
    return ChangeStamp{sqlite3_total_changes64(db) - bookkeepingOf(db), *version};
}

void runBookkeeping(const QSqlDatabase &db, const QString &sql)
{
    Statement::run(db, sql);
    if (sqlite3 *handle = sqliteHandleOf(db)) {
        QMutexLocker locked(&bookkeepingLock);
        // A new connection may get the address of a closed one: its count starts over when
        // the total is below what was counted.
        qint64 &counted = bookkeepingChanges[handle];
        if (counted > sqlite3_total_changes64(handle))
            counted = 0;
        // sqlite3_changes64 counts the rows of the statement just run by Statement::run on this
        // same connection.
        counted += sqlite3_changes64(handle);
    }
}
