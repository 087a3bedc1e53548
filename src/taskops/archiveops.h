#pragma once

#include "taskops/taskcontext.h"

#include <vector>

class TaskStore;

// Puts archived rows (rowids of table `archive`) back into the task list: each row comes
// back with every column as it was, under the rowid it had when that one is free, and leaves
// the archive. Run through TaskCommands as one step ("Restore Tasks"), so an undo puts them
// back into the archive. The cursor goes to the first restored row, the selection holds them
// all. Ids no longer in the archive are passed over.
SelectionAfter restoreArchived(TaskStore &store, const TaskContext &context,
                               const std::vector<qint64> &archiveIds);
