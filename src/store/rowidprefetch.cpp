#include "store/rowidprefetch.h"

#include "store/sqliterows.h"
#include "store/storeerror.h"

#include <QFile>

#include <sqlite3.h>

#include <cstring>

namespace {

// An SQLite file whose header says WAL mode (file format versions 2 in bytes 18 and 19).
bool isWalFile(const QString &path)
{
    QFile file(path);
    char header[20];
    return file.open(QIODevice::ReadOnly) && file.read(header, sizeof header) == qint64(sizeof header)
           && std::memcmp(header, "SQLite format 3", 16) == 0 && header[18] == 2 && header[19] == 2;
}

std::optional<PrefetchedRowids> readRowids(const QString &path, const QByteArray &sql)
{
    PrefetchedRowids result;
    result.sql = sql;
    sqlite3 *db = nullptr;
    // Read-write without create: a WAL reader may have to create the file's shared-memory
    // index; query_only keeps the connection from writing anything else.
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    result.connection.reset(db);
    if (opened != SQLITE_OK)
        return std::nullopt;
    sqlite3_exec(db, "pragma query_only = 1", nullptr, nullptr, nullptr);
    // Its pages are read once: a small cache is enough.
    sqlite3_exec(db, "pragma cache_size = -512", nullptr, nullptr, nullptr);
    // One read transaction for the rows and the data version they go with.
    if (sqlite3_exec(db, "begin", nullptr, nullptr, nullptr) != SQLITE_OK)
        return std::nullopt;
    try {
        SqliteRows rows(db, sql);
        while (rows.next())
            result.rowids.push_back(rows.int64(0));
    } catch (const StoreError &) {
        return std::nullopt; // the list reads the file itself and reports what it meets
    }
    const std::optional<qint64> version = dataVersionOf(db);
    if (!version || sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) != SQLITE_OK)
        return std::nullopt;
    result.dataVersion = *version;
    return result;
}

} // namespace

void PrefetchedRowids::Closer::operator()(sqlite3 *db) const
{
    sqlite3_close(db);
}

bool PrefetchedRowids::fileUnchanged() const
{
    // The data version of a connection moves on when any other connection commits.
    return connection && dataVersionOf(connection.get()) == dataVersion;
}

RowidPrefetch::~RowidPrefetch()
{
    if (m_result.valid())
        m_result.wait();
}

void RowidPrefetch::start(const QString &databasePath, const QByteArray &sql)
{
    if (m_result.valid())
        m_result.wait();
    if (!isWalFile(databasePath))
        return;
    m_result = std::async(std::launch::async, readRowids, databasePath, sql);
}

std::optional<PrefetchedRowids> RowidPrefetch::take()
{
    if (!m_result.valid())
        return std::nullopt;
    return m_result.get();
}
