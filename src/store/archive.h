#pragma once

#include "store/taskrecord.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <vector>

// The archive: task rows that left table `tasks`, kept in table `archive` of the same file
// with the moment and the reason they left. Every column of `tasks`, then ARCHIVED (the
// moment, "yyyy-MM-dd hh:mm:ss", local time), REASON (the name of the command that removed
// the row) and TASKROWID (the rowid the row had). A program that knows nothing of the
// archive reads and writes the task file as before.
struct ArchivedTask
{
    qint64 id = 0; // rowid in `archive`
    TaskRecord record;
    QDateTime archived;
    QString reason;
    qint64 taskRowid = 0;
};

namespace Archive {

// How many days the archive keeps rows by default; 0 keeps none.
inline constexpr int DefaultKeepDays = 365;

// The archived rows, newest first; with words (SearchText::words), only those whose TASK,
// COMMENT, PROJECT or DOERKEY hold every word as a word prefix. At most limit rows (0: all).
// Throws StoreError.
std::vector<ArchivedTask> list(QSqlDatabase db, const QStringList &words = {}, int limit = 0);

// The archive's catch of this connection: a temporary trigger that copies each row deleted
// from `tasks` into `archive`, with the reason and moment set below. Installed once per
// connection; keep false archives nothing (a keeping time of 0 days). Throws StoreError.
void install(const QSqlDatabase &db, bool keep);
// The reason and moment the next deletions are archived with, until clearReason (then
// "Deleted" and the time of the deletion). Only after install on the connection.
void setReason(const QSqlDatabase &db, const QString &reason, const QDateTime &moment);
void clearReason(const QSqlDatabase &db);

// Archives nothing while it lives: rows an undo or redo writes back are not leaving.
class Suspension
{
public:
    explicit Suspension(const QSqlDatabase &db);
    ~Suspension();
    Suspension(const Suspension &) = delete;
    Suspension &operator=(const Suspension &) = delete;

private:
    QSqlDatabase m_db;
    bool m_active = false;
};

// Deletes the rows archived before cutoff; returns how many. Throws StoreError.
int trim(QSqlDatabase db, const QDateTime &cutoff);
// Every row of the archive (for tests and tools).
int count(QSqlDatabase db);

// The moment as the archive stores it.
QString momentText(const QDateTime &moment);

} // namespace Archive
