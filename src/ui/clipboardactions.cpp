/*
 * Creates the clipboard and task-file actions and wires each one to a task command or a file step.
 * Copy, Paste, Clone and Insert From Clipboard each pass a function to TaskActions::runCommand.
 * Store Task collects rows under the frame's guard and writes them with writeFileAtomically. Load
 * Task reads a task file and either shows its refusal or loads its entries as one command, with a
 * progress window for large files. Both file commands get their name through chooseTaskFile, and
 * taskFilePath turns that name into a path under Tasks/.
 */
#include "ui/clipboardactions.h"

#include "app/frame.h"
#include "common/atomicfile.h"
#include "platform/systemclipboard.h"
#include "taskops/clipboardfiles.h"
#include "ui/taskactions.h"

#include "ui/uihelpers.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QProgressDialog>
#include <QTableView>

#include <memory>

ClipboardActions::ClipboardActions(Frame &frame, TaskActions &tasks, SystemClipboard *clipboard, QWidget *owner)
    : QObject(owner),
      cut(newAction(owner, "mCut", tr("Cut"))),
      copy(newAction(owner, "mCopy", tr("Copy"))),
      paste(newAction(owner, "mPaste", tr("Paste"))),
      insertFromClipboard(newAction(owner, "InsertFromClipboard1", tr("Insert From Clipboard"))),
      storeTask(newAction(owner, "StoreTask1", tr("Store Task"))),
      loadTask(newAction(owner, "LoadTask1", tr("Load Task"))),
      m_frame(frame), m_tasks(tasks), m_clipboard(clipboard)
{
    // The three stay out of the menus; cut is connected to nothing at all.
    for (QAction *hidden : {cut, copy, paste})
        hidden->setVisible(false);
    // The action's own text becomes the name of the undo step, as it does for each command wired
    // in this constructor.
    connect(copy, &QAction::triggered, this, [this] { m_tasks.runCommand(copy->text(), copyTasks); });
    connect(paste, &QAction::triggered, this, [this] { m_tasks.runCommand(paste->text(), pasteTasks); });
    // Clone belongs to TaskActions; it is switched on here because this object gives it its work.
    m_tasks.clone->setEnabled(true);
    connect(m_tasks.clone, &QAction::triggered, this,
            [this] { m_tasks.runCommand(m_tasks.clone->text(), cloneTasks); });

    insertFromClipboard->setShortcut(QKeySequence(Qt::Key_F10));
    connect(insertFromClipboard, &QAction::triggered, this, [this] {
        // While the current task is being typed, nothing is inserted.
        if (m_frame.store().tasksQ().isEditing())
            return;
        // The clipboard is read once, before the command runs; with no clipboard or no text, an
        // empty text is passed on to insertFromClipboard.
        const QString text = m_clipboard && m_clipboard->hasText() ? m_clipboard->text() : QString();
        // The text is copied into the lambda; the leading :: picks the free function over this
        // class's member of the same name.
        m_tasks.runCommand(insertFromClipboard->text(), [text](TaskStore &store, const TaskContext &c) {
            return ::insertFromClipboard(store, c, text);
        });
    });

    storeTask->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    loadTask->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(storeTask, &QAction::triggered, this, &ClipboardActions::store);
    connect(loadTask, &QAction::triggered, this, &ClipboardActions::load);
    // owner is captured by value; the dialog runs modally and gives an empty text when it is
    // cancelled or returns no file.
    chooseTaskFile = [owner](bool save, const QString &folder) {
        QFileDialog dialog(owner, save ? tr("Store Task") : tr("Load Task"), folder,
                           tr("Task files (*.ini);;All files (*)"));
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // A name typed without an extension is a task file: "t1" is t1.ini.
        dialog.setDefaultSuffix(QString::fromLatin1(TaskFileSuffix));
        // Both a rejected dialog and an accepted one with no selection read as "nothing chosen".
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
}

QString ClipboardActions::tasksFolder() const
{
    // Every task file path is built under this folder, for storing and for loading alike.
    return m_frame.programFolder() + QStringLiteral("Tasks/");
}

void ClipboardActions::store()
{
    // The file is asked for first, so the dialog is already closed when the rows are collected.
    const QString chosen = chooseTaskFile(true, tasksFolder());
    const TaskContext context = m_tasks.context();
    std::vector<TaskRecord> tasks;
    // Under the frame's guard: if posting or collecting fails, tasks stays empty and the size
    // check below ends the command.
    m_frame.guarded([&] {
        // The edit in progress is posted before collecting, so the row being typed is stored as it
        // appears.
        m_frame.taskCommands().postPendingEdit();
        tasks = tasksToStore(m_frame.store(), context);
    });
    // The selection is cleared whether or not a file was chosen.
    m_tasks.clearSelection();
    // Only the name chosen counts: task files live in Tasks/ of the program folder.
    const QString path = taskFilePath(tasksFolder(), chosen, false);
    // A cancelled choice, a name taskFilePath() gives no path for, or no rows to store all end
    // here without writing.
    if (path.isEmpty() || tasks.empty())
        return;
    // The whole file is written in one atomic step, so an existing task file is never left half
    // written.
    m_frame.guarded([&] { writeFileAtomically(path, taskFileBytes(tasks)); });
}

void ClipboardActions::load()
{
    const QString chosen = chooseTaskFile(false, tasksFolder());
    // An empty path ends the load before anything is read, whether the dialog was cancelled or the
    // name was not accepted.
    const QString path = taskFilePath(tasksFolder(), chosen, true);
    if (path.isEmpty())
        return;
    const TaskFileContents file = readTaskFile(path);
    // A refusal means nothing of the file is loaded; the reason is shown as an error.
    if (!file.refusal.isEmpty()) {
        m_frame.prompter().error(file.refusal);
        return;
    }
    // A large file shows how far the load is, and can be stopped; what is loaded by then
    // stays, one step for Undo.
    std::unique_ptr<QProgressDialog> window;
    // The entry count becomes the progress window's maximum and decides whether it is used at all.
    const int total = int(file.entries.size());
    // The window is created on the first progress call only, so a load that never reports progress
    // never shows one; the callback returns false once Stop has been pressed.
    const auto progress = [&](int loaded) {
        if (!window) {
            window = std::make_unique<QProgressDialog>(tr("Loading tasks..."), tr("Stop"), 0, total,
                                                       qobject_cast<QWidget *>(parent()));
            window->setObjectName(QStringLiteral("TaskLoadProgress"));
            // Application-modal, so no other command can run while the load is still inside its
            // task command.
            window->setWindowModality(Qt::ApplicationModal);
            window->setMinimumDuration(0);
            // Without auto-reset the window would reset itself on reaching the maximum; this keeps
            // the value and the Stop state until the window is destroyed.
            window->setAutoReset(false);
        }
        window->setValue(loaded);
        return !window->wasCanceled();
    };
    TaskLoadReport report;
    // report is captured by reference and filled while the entries are loaded; taskLoadMessage
    // reads it afterwards.
    m_tasks.runCommand(loadTask->text(), [&](TaskStore &store, const TaskContext &c) {
        // The callback is passed only above ProgressShownFrom: 1000 entries get none, 1001 entries
        // get the progress window.
        return loadTasks(store, c, file.entries, &report,
                         total > ProgressShownFrom ? std::function<bool(int)>(progress) : nullptr);
    });
    // The progress window closes before any message is shown.
    window.reset();
    const QString message = taskLoadMessage(path, file, report);
    // An empty message means there is nothing to report, and no box appears.
    if (!message.isEmpty())
        m_frame.prompter().inform(message);
}
