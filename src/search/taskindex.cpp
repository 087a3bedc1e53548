#include "search/taskindex.h"

#include "store/archive.h"
#include "store/dmydate.h"
#include "store/rowio.h"
#include "store/schema.h"
#include "store/sqliterows.h"
#include "store/storeerror.h"
#include "store/taskstore.h"

#include <QCoreApplication>

#include <sqlite3.h>

namespace TaskIndex {

namespace {

// Above this many matches the results' newest tasks are found through the date order's
// index (see search).
constexpr size_t ManyMatches = 1000;

// Whether the last failure of the connection says that the index is damaged or gone: the
// index is then built anew rather than the search refused.
bool indexBroken(sqlite3 *handle)
{
    const int code = sqlite3_extended_errcode(handle);
    if ((code & 0xff) == SQLITE_CORRUPT)
        return true;
    // A missing piece (another program dropped it) reads as a plain error naming it.
    const QString text = QString::fromUtf8(sqlite3_errmsg(handle));
    return text.contains(QLatin1String("tasks_fts"));
}

template <typename Read>
void readWithRepair(const QSqlDatabase &db, const Notice &notice, Read read)
{
    sqlite3 *handle = sqliteHandleOf(db);
    if (!handle)
        throw StoreError(QStringLiteral("The task file is not open."));
    try {
        read(handle);
        return;
    } catch (const StoreError &) {
        if (!indexBroken(handle))
            throw;
    }
    QSqlDatabase writable = db;
    Schema::rebuildIndex(writable);
    if (notice)
        notice(QCoreApplication::translate("TaskIndex", "The search index of the task file was damaged; it was built anew."));
    read(handle);
}

QString dmy(const QVariant &date)
{
    return DmyDate::toText(date.toDate());
}

// The hit's line: the start, then the first text field that holds a match (the task's text
// when none does).
SearchHit taskHit(const TaskRecord &record, const QStringList &words, bool withDate)
{
    SearchHit hit;
    // The results window shows a hit's `when` beside it: a task's line begins with its time,
    // an archived row's (whose `when` is its leaving) with its start.
    const QString time = record.value(TaskField::Time).toString().trimmed();
    const QString start = withDate ? (dmy(record.value(TaskField::Date)) + QLatin1Char(' ') + time).trimmed() : time;
    QString field = record.value(TaskField::Task).toString();
    for (const TaskField f : {TaskField::Task, TaskField::Comment, TaskField::Project, TaskField::DoerKey}) {
        const QString text = record.value(f).toString();
        if (!SearchText::matchSpans(text, words).isEmpty()) {
            field = f == TaskField::Task ? text : record.value(TaskField::Task).toString().trimmed() + QStringLiteral(" — ") + text;
            break;
        }
    }
    QList<SearchText::Span> spans;
    const QString line = SearchText::contextLine(field, words, 160, &spans);
    const QString lead = start.isEmpty() ? QString() : start + QStringLiteral("  ");
    const int shift = int(lead.size());
    hit.context = lead + line;
    for (SearchText::Span s : spans) {
        s.start += shift;
        hit.spans << s;
    }
    const QDate date = record.value(TaskField::Date).toDate();
    const QTime at = QTime::fromString(time, QStringLiteral("hh:mm"));
    hit.when = QDateTime(date, at.isValid() ? at : QTime(0, 0));
    return hit;
}

} // namespace

std::vector<qint64> matchingRowids(const QSqlDatabase &db, const QStringList &words, const Notice &notice)
{
    std::vector<qint64> rowids;
    if (words.isEmpty())
        return rowids;
    const QVariantList params{SearchText::ftsQuery(words)};
    readWithRepair(db, notice, [&](sqlite3 *handle) {
        rowids.clear();
        SqliteRows rows(handle, QByteArrayLiteral("SELECT rowid FROM tasks_fts WHERE tasks_fts MATCH ?"), params);
        while (rows.next())
            rowids.push_back(rows.int64(0));
    });
    // The index answers in rowid order; said here, so that no caller depends on it unsaid.
    if (!std::is_sorted(rowids.begin(), rowids.end()))
        std::sort(rowids.begin(), rowids.end());
    return rowids;
}

QList<SearchGroup> search(TaskStore &store, const QStringList &words, int limit, const Notice &notice)
{
    QList<SearchGroup> groups;
    if (words.isEmpty() || !store.isConnected() || !store.hasSearchIndex())
        return groups;
    const QSqlDatabase db = store.database();
    SearchGroup tasks{QCoreApplication::translate("TaskIndex", "Tasks"), {}, false};
    const QVariantList params{SearchText::ftsQuery(words), limit + 1};
    const TaskList &list = store.tasksQ();
    // How the newest matches are found depends on how many there are. A few are read by
    // rowid and sorted, at a cost by match; many (the first letter of a common word: a
    // sixth of the file) would read and sort thousands of rows for the first 200, so they
    // are found by walking the date order's index from the newest end, which stops at the
    // limit ("+rowid" keeps SQLite from looking the matches up by rowid instead).
    const size_t matched = matchingRowids(db, words, notice).size();
    const QString newest = matched > ManyMatches
        ? QStringLiteral("SELECT rowid, %1 FROM tasks WHERE rowid IN (SELECT rowid FROM tasks WHERE +rowid IN "
                         "(SELECT rowid FROM tasks_fts WHERE tasks_fts MATCH ?) "
                         "ORDER BY DATE DESC, TIME DESC, rowid DESC LIMIT ?) ORDER BY DATE DESC, TIME DESC, rowid DESC")
        : QStringLiteral("SELECT rowid, %1 FROM tasks WHERE rowid IN (SELECT rowid FROM tasks_fts "
                         "WHERE tasks_fts MATCH ?) ORDER BY DATE DESC, TIME DESC, rowid DESC LIMIT ?");
    const auto readNewest = [&](sqlite3 *handle) {
        tasks.hits.clear();
        SqliteRows rows(handle, newest.arg(RowIo::columnList()).toUtf8(), params);
        while (rows.next()) {
            if (tasks.hits.size() == limit) {
                tasks.truncated = true;
                break;
            }
            SearchHit hit = taskHit(RowIo::readRecord(rows, 1), words, false);
            hit.kind = SearchHit::Kind::Task;
            hit.rowid = rows.int64(0);
            hit.hiddenInList = list.isOpen() && !list.inUnfiltered(hit.rowid);
            tasks.hits << hit;
        }
    };
    if (matched > 0)
        readWithRepair(db, notice, readNewest);
    if (!tasks.hits.isEmpty())
        groups << tasks;

    SearchGroup archived{QCoreApplication::translate("TaskIndex", "Archive"), {}, false};
    std::vector<ArchivedTask> rows = Archive::list(db, words, limit + 1);
    if (int(rows.size()) > limit) {
        rows.resize(size_t(limit));
        archived.truncated = true;
    }
    for (const ArchivedTask &row : rows) {
        SearchHit hit = taskHit(row.record, words, true);
        hit.kind = SearchHit::Kind::Archived;
        hit.rowid = row.id;
        hit.when = row.archived;
        archived.hits << hit;
    }
    if (!archived.hits.isEmpty())
        groups << archived;
    return groups;
}

} // namespace TaskIndex
