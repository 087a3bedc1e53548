#pragma once

#include <QByteArray>
#include <QString>

#include <future>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

// The rowids of one statement, read on a connection of their own, which stays open so that
// it can tell whether the file has been written since.
struct PrefetchedRowids
{
    QByteArray sql;
    std::vector<qint64> rowids;

    // True while no connection has written to the file since the rows were read.
    bool fileUnchanged() const;

    struct Closer
    {
        void operator()(sqlite3 *db) const;
    };
    std::unique_ptr<sqlite3, Closer> connection;
    qint64 dataVersion = 0; // the connection's data version as the rows were read
};

// Reads the rowids of one statement of a task file on a thread of its own, so that start-up
// builds its window while the file is read. The thread touches nothing but its own
// connection; take() waits for it. The owner takes the result before its own connection
// opens the file, so that the two never meet over a lock.
class RowidPrefetch
{
public:
    RowidPrefetch() = default;
    ~RowidPrefetch(); // waits for a read still running
    RowidPrefetch(const RowidPrefetch &) = delete;
    RowidPrefetch &operator=(const RowidPrefetch &) = delete;

    // sql selects rowid alone and has no parameters. Nothing starts for a missing file or one
    // not in WAL mode (a file the store has never opened: opening converts it, which wants
    // the file to itself).
    void start(const QString &databasePath, const QByteArray &sql);
    // Waits for the read: nothing when none was started or it failed (a damaged page, a
    // locked or unreadable file). A second call gives nothing.
    std::optional<PrefetchedRowids> take();

private:
    std::future<std::optional<PrefetchedRowids>> m_result;
};
