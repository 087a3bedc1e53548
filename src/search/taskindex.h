#pragma once

#include "search/searchhit.h"

#include <QSqlDatabase>
#include <QStringList>

#include <functional>
#include <vector>

class TaskStore;

// Searches of the task file: the tasks through the full-text index `tasks_fts` (see
// Schema::createIndexAndArchive), the archive by its rows.
namespace TaskIndex {

// A line for the message pad.
using Notice = std::function<void(const QString &)>;

// The rowids, ascending, of the tasks whose TASK, COMMENT, PROJECT or DOERKEY hold every
// word (SearchText::words) as a word prefix; none for no words. An index that is damaged or
// missing is built anew from the rows (notice says so, once per rebuild) and asked again.
// Throws StoreError when the file cannot be read.
std::vector<qint64> matchingRowids(const QSqlDatabase &db, const QStringList &words, const Notice &notice = {});

// The results window's groups of the task file: "Tasks" (every task of the file, newest
// start first; a row the list leaves out by its view or hide flags is marked hiddenInList)
// and "Archive" (newest first). Each keeps at most limit hits. Groups without hits are left
// out. Throws StoreError.
QList<SearchGroup> search(TaskStore &store, const QStringList &words, int limit, const Notice &notice = {});

} // namespace TaskIndex
