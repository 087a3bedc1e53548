#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

#include "store/storeerror.h"

// A row is no longer as a recorded step left it: the step cannot be written back.
class JournalConflict : public StoreError
{
public:
    using StoreError::StoreError;
};

// One row of a task table as it was before a change and as it is after it, by rowid. A
// missing image means the row did not exist (inserted, or deleted).
struct RowImage
{
    QString table;
    qint64 rowid = 0;
    std::optional<QVariantList> before;
    std::optional<QVariantList> after;
};

// Records every row a stretch of work changes in `tasks`, `clipbrd` and `archive`, whatever changes
// it (a post of the live list, a one-off statement, a bulk UPDATE or DELETE), and writes
// such images back. Temporary triggers of the connection note the old contents of each row
// the moment it is first touched; nothing is added to the file.
//
// The recorded stretch is one transaction: after a crash it is in the file whole or not at
// all. Failures throw StoreError.
class RowJournal
{
public:
    // The journal of the named connection; it holds no handle of its own, so the
    // connection can be closed and removed while the journal lives.
    explicit RowJournal(QString connectionName) : m_connection(std::move(connectionName)) {}

    // Begins the transaction and the recording.
    void begin();
    // Ends the recording, reads the images of every row touched (in the order first
    // touched; rows that came and went, or were written back unchanged, are left out) and
    // commits.
    std::vector<RowImage> commit();
    // Ends the recording and undoes the stretch. Never throws.
    void rollback();
    bool isRecording() const { return m_recording; }

    enum class Side { Before, After };
    // Writes one side of the images back, in one transaction: the rows come back with
    // every column as recorded, deleted rows come back under their old rowid. Each row must
    // still be as the other side recorded it (the reminder and do flags aside, which the
    // reminder check sets on its own): a row changed since by a write the journal did not
    // see is never overwritten, and JournalConflict is thrown with nothing changed.
    void write(const std::vector<RowImage> &images, Side side);

private:
    void install();
    const QStringList &columns(const QString &table);

    QSqlDatabase db() const { return QSqlDatabase::database(m_connection, false); }

    QString m_connection;
    bool m_recording = false;
    bool m_installed = false;
    QStringList m_tables{QStringLiteral("tasks"), QStringLiteral("clipbrd"), QStringLiteral("archive")};
    QList<QStringList> m_columns;
};
