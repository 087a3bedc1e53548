#pragma once

#include "store/rowjournal.h"
#include "taskops/taskcontext.h"

#include <QObject>
#include <QUndoStack>

#include <functional>
#include <optional>

class TaskStore;

// The one path every task command takes, and the task list's undo history.
//
// run() posts a pending edit (an undo step of its own), suspends the list's change
// announcements, runs the command inside one transaction that records the before and after
// image of every row it touches, refreshes the list, puts the cursor where the command
// says, resumes, and pushes an undo step when something changed. A command that fails is
// rolled back whole and its error rethrown; the list is refreshed either way.
class TaskCommands : public QObject
{
    Q_OBJECT

public:
    using Command = std::function<SelectionAfter(TaskStore &, const TaskContext &)>;

    explicit TaskCommands(TaskStore &store, QObject *parent = nullptr);
    ~TaskCommands() override;

    // text: what the undo step is called ("Insert Task").
    SelectionAfter run(const QString &text, const TaskContext &context, const Command &command);
    // The same frame for a command whose work is posting the edit itself (Save Task).
    SelectionAfter runPostingEdit(const QString &text, const TaskContext &context, const Command &command);

    // Saves the row being edited as a step of its own ("Edit Task"); nothing when no row
    // is. For work outside the commands that writes rows (the reminder check).
    void postPendingEdit();

    // Writes the rows of the last step back as they were before it (or, for redo, after
    // it), in one transaction, and moves the history. Throw on failure, changing nothing.
    SelectionAfter undo();
    SelectionAfter redo();

    // The history, for the Undo and Redo actions' texts and enabled states. Only undo() and
    // redo() above move it.
    const QUndoStack &history() const { return m_history; }
    // Whether a command is under way (one that shows its progress lets events in).
    bool isRunning() const { return m_running > 0; }
    // The history keeps at most kHistorySteps steps and, beyond its newest step, no more
    // than kHistoryRows row images: the oldest steps are forgotten first. A step is as large
    // as the rows its command touched (moving a month of open tasks to today holds every
    // one of them, before and after), so a count of steps alone does not bound it.
    static constexpr int kHistorySteps = 200;
    static constexpr qsizetype kHistoryRows = 300;
    // How many row images the steps of the history hold, undone steps included.
    qsizetype historyRows() const;
    // Forgets every step (the store was reopened on another file, or closed).
    void clearHistory() { m_history.clear(); }

private:
    SelectionAfter runRecorded(const QString &text, const TaskContext &context, const Command &command,
                               bool postEditFirst);
    SelectionAfter restore(RowJournal::Side side);
    // Pushes a step and forgets the oldest steps while the history holds more rows than
    // kHistoryRows; the new step itself is always kept.
    void record(const QString &text, std::vector<RowImage> images);
    // The journal of the store's connection, made (and its triggers installed) once per
    // connection: a reopened store has a new one.
    RowJournal &journal();

    TaskStore &m_store;
    QUndoStack m_history;
    int m_running = 0;
    std::optional<RowJournal> m_journal;
    int m_journalConnection = 0; // the store's connection m_journal was made for
};
