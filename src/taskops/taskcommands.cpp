#include "taskops/taskcommands.h"

#include "store/archive.h"

#include <QScopeGuard>

#include <utility>

#include "common/vexerror.h"

#include "store/storeerror.h"
#include "store/taskstore.h"

namespace {

// One step of the history: the images of the rows one command touched. The rows are written
// by TaskCommands::undo()/redo() before the stack moves, so a failure can be reported and
// leaves the history where it was; the step's own undo() and redo() only mark the move.
class TaskStep final : public QUndoCommand
{
public:
    TaskStep(const QString &text, std::vector<RowImage> images)
        : QUndoCommand(text), m_images(std::move(images)) {}
    void undo() override {}
    void redo() override {}
    const std::vector<RowImage> &images() const { return m_images; }
    std::vector<RowImage> takeImages() { return std::move(m_images); }

private:
    std::vector<RowImage> m_images;
};

// Rereads the list after a failed command; the command's own error is the one to report.
void refreshAfterFailure(TaskList &list)
{
    try {
        if (list.isEditing())
            list.cancel();
        if (list.isOpen())
            list.refresh();
    } catch (const StoreError &e) {
        qWarning("Task list not refreshed: %s", qPrintable(e.message()));
    }
}

void placeCursor(TaskList &list, const SelectionAfter &after)
{
    if (!list.isOpen())
        return;
    list.refresh();
    if (after.current != 0)
        list.gotoBookmark(after.current);
}

} // namespace

TaskCommands::TaskCommands(TaskStore &store, QObject *parent) : QObject(parent), m_store(store)
{
    m_history.setUndoLimit(kHistorySteps);
}

TaskCommands::~TaskCommands() = default;

SelectionAfter TaskCommands::run(const QString &text, const TaskContext &context, const Command &command)
{
    return runRecorded(text, context, command, true);
}

SelectionAfter TaskCommands::runPostingEdit(const QString &text, const TaskContext &context,
                                            const Command &command)
{
    return runRecorded(text, context, command, false);
}

SelectionAfter TaskCommands::runRecorded(const QString &text, const TaskContext &context,
                                         const Command &command, bool postEditFirst)
{
    TaskList &list = m_store.tasksQ();
    ++m_running;
    const auto finished = qScopeGuard([this] { --m_running; });
    // The grid hears one reset for the whole command, the edit posted first included.
    ControlsSuspender suspended(list);
    // The edit the user was making is a step of its own, so undoing the command leaves it
    // in place.
    if (postEditFirst)
        postPendingEdit();

    RowJournal &journal = this->journal();
    // A row the command deletes goes into the archive under the command's name.
    const bool archiving = m_store.hasSearchIndex();
    if (archiving)
        Archive::setReason(m_store.database(), text, m_store.now());
    const auto reasonCleared = qScopeGuard([this, archiving] {
        if (!archiving)
            return;
        try {
            Archive::clearReason(m_store.database());
        } catch (const StoreError &e) {
            qWarning("%s", qPrintable(e.message()));
        }
    });
    journal.begin();
    SelectionAfter after;
    std::vector<RowImage> images;
    try {
        after = command(m_store, context);
        // A row the command left in edit is part of the command.
        if (list.isEditing())
            list.post();
        images = journal.commit();
    } catch (...) {
        journal.rollback();
        refreshAfterFailure(list);
        throw;
    }
    placeCursor(list, after);
    if (!images.empty())
        record(text, std::move(images));
    if (after.keepEditing && list.isOpen() && list.count() > 0)
        list.edit();
    return after;
}

void TaskCommands::postPendingEdit()
{
    if (!m_store.tasksQ().isEditing())
        return;
    runRecorded(tr("Edit Task"), {}, [](TaskStore &store, const TaskContext &) {
        store.tasksQ().post();
        return SelectionAfter{{}, store.tasksQ().bookmark()};
    }, false);
}

void TaskCommands::record(const QString &text, std::vector<RowImage> images)
{
    // A push forgets the steps that were undone, so everything below is history that can
    // still be undone, oldest first.
    m_history.push(new TaskStep(text, std::move(images)));
    qsizetype rows = historyRows();
    if (rows <= kHistoryRows || m_history.count() == 1)
        return;
    // Only the newest steps are kept: an undo reaches back step by step, so the ones it
    // would reach last are the ones it can do without. The stack cannot drop its oldest
    // commands, so it is built again from the kept ones.
    int first = 0;
    while (first < m_history.count() - 1 && rows > kHistoryRows) {
        rows -= qsizetype(static_cast<const TaskStep *>(m_history.command(first))->images().size());
        ++first;
    }
    std::vector<std::pair<QString, std::vector<RowImage>>> kept;
    for (int i = first; i < m_history.count(); ++i) {
        // The stack hands out its commands as const; the steps are taken apart just before
        // it deletes them.
        auto *step = const_cast<TaskStep *>(static_cast<const TaskStep *>(m_history.command(i)));
        kept.emplace_back(step->text(), step->takeImages());
    }
    m_history.clear();
    for (auto &[stepText, stepImages] : kept)
        m_history.push(new TaskStep(stepText, std::move(stepImages)));
}

qsizetype TaskCommands::historyRows() const
{
    qsizetype rows = 0;
    for (int i = 0; i < m_history.count(); ++i)
        rows += qsizetype(static_cast<const TaskStep *>(m_history.command(i))->images().size());
    return rows;
}

RowJournal &TaskCommands::journal()
{
    if (!m_journal || m_journalConnection != m_store.connectionNumber()) {
        m_journal.emplace(m_store.database().connectionName());
        m_journalConnection = m_store.connectionNumber();
    }
    return *m_journal;
}

SelectionAfter TaskCommands::undo()
{
    return restore(RowJournal::Side::Before);
}

SelectionAfter TaskCommands::redo()
{
    return restore(RowJournal::Side::After);
}

SelectionAfter TaskCommands::restore(RowJournal::Side side)
{
    TaskList &list = m_store.tasksQ();
    ControlsSuspender suspended(list);
    // What is being typed is the newest change: it is saved as a step, which an undo then
    // takes back first and which, like any new step, leaves nothing to redo.
    postPendingEdit();
    const bool back = side == RowJournal::Side::Before;
    if (back ? !m_history.canUndo() : !m_history.canRedo())
        return {};
    const auto *step = static_cast<const TaskStep *>(m_history.command(m_history.index() - (back ? 1 : 0)));

    try {
        journal().write(step->images(), side);
    } catch (const JournalConflict &e) {
        // A save outside the history changed a row since: the history cannot reach past
        // it without overwriting that save, so it ends here.
        m_history.clear();
        refreshAfterFailure(list);
        throw CommandError(e.message() + QStringLiteral("\nThe undo history was cleared."));
    } catch (...) {
        refreshAfterFailure(list);
        throw;
    }
    SelectionAfter after;
    for (const RowImage &image : step->images()) {
        if (image.table == QLatin1String("tasks") && (back ? image.before : image.after)) {
            after.current = image.rowid;
            break;
        }
    }
    if (back)
        m_history.undo();
    else
        m_history.redo();
    placeCursor(list, after);
    return after;
}
