/*
 * Builds the main window's twelve task-maintenance actions, each parented to the owner widget, and
 * wires them to commands on the task store. Six of them (the deletions and "Shift Muted From") go
 * through runAsked, which first works out the day they apply to, then may ask for confirmation,
 * and only then runs the command through TaskActions::runCommand under the action's caption. The
 * mark insertions and "Shift Yesterday Tasks" run straight through runCommand, while "Do" calls
 * doSelectedTasks outside it and needs a shell.
 */
#include "ui/maintenanceactions.h"

#include "app/frame.h"
#include "taskops/doaction.h"
#include "taskops/marks.h"
#include "ui/taskactions.h"

#include "ui/uihelpers.h"

#include <QAction>
#include <QWidget>

MaintenanceActions::MaintenanceActions(Frame &frame, TaskActions &tasks, Shell *shell, QWidget *owner)
    : QObject(owner),
      deleteDayTasks(newAction(owner, "DeleteDayTasks1", tr("Delete Day Tasks"))),
      deleteDoneDayTasks(newAction(owner, "DeleteDoneDayTasks1", tr("Delete Done Day Tasks..."))),
      deleteDoneBefore(newAction(owner, "DeleteDoneBefore1", tr("Delete Done Before..."))),
      deleteDoneTasks(newAction(owner, "DeleteDoneTasks1", tr("Delete Done Tasks"))),
      deleteDayReminders(newAction(owner, "DeleteDayReminders1", tr("Delete Day Reminders"))),
      deleteAllDayTasks(newAction(owner, "DeleteAllDayTasks1", tr("DeleteAllDayTasks"))),
      shiftMutedFrom(newAction(owner, "ShiftMutedFrom1", tr("Shift Muted From..."))),
      muteExpiredTasks(newAction(owner, "MuteExpiredTasks1", tr("Mute Expired Tasks"))),
      shiftYesterdayTasks(newAction(owner, "ShiftYesterdayTasks1", tr("Shift Yesterday Tasks"))),
      insertDateMark(newAction(owner, "mInsertDateMark", tr("Insert Date Mark"))),
      insertTimeMarks(newAction(owner, "InsertTimeMarks1", tr("Insert Time Marks"))),
      doTasks(newAction(owner, "Do1", tr("Do"))),
      m_frame(frame), m_tasks(tasks), m_shell(shell)
{
    const std::pair<QAction *, BulkCommand> asked[] = {
        {deleteDayTasks, BulkCommand::DeleteDayTasks},
        {deleteDoneDayTasks, BulkCommand::DeleteDoneDayTasks},
        {deleteDoneBefore, BulkCommand::DeleteDoneBefore},
        {deleteDoneTasks, BulkCommand::DeleteDoneTasks},
        {deleteDayReminders, BulkCommand::DeleteDayReminders},
        {shiftMutedFrom, BulkCommand::ShiftMutedFrom},
    };
    for (const auto &[action, command] : asked) {
        const BulkCommand c = command;
        // The caption is captured when the action is connected and later labels the step that
        // runCommand records. The command is copied because a structured binding cannot be
        // captured in C++17.
        connect(action, &QAction::triggered, this, [this, c, text = action->text()] { runAsked(c, text); });
    }
    for (QAction *hidden : {deleteAllDayTasks, muteExpiredTasks, shiftYesterdayTasks})
        hidden->setVisible(false);
    // The action is hidden, but it still runs shiftRecentOpenTasks through runCommand when
    // triggered.
    connect(shiftYesterdayTasks, &QAction::triggered, this, [this] {
        m_tasks.runCommand(shiftYesterdayTasks->text(), [](TaskStore &store, const TaskContext &) {
            shiftRecentOpenTasks(store);
            return SelectionAfter{};
        });
    });
    connectMarks();
}

void MaintenanceActions::connectMarks()
{
    connect(insertDateMark, &QAction::triggered, this, [this] {
        m_tasks.runCommand(insertDateMark->text(), [this](TaskStore &store, const TaskContext &) {
            insertDayMark(store, m_frame.settings().iLanguage);
            return SelectionAfter{};
        });
    });
    connect(insertTimeMarks, &QAction::triggered, this, [this] {
        m_tasks.runCommand(insertTimeMarks->text(), [this](TaskStore &store, const TaskContext &) {
            ::insertTimeMarks(store, m_frame.settings().fTimeMark);
            return SelectionAfter{};
        });
    });
    doTasks->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(doTasks, &QAction::triggered, this, [this] {
        // With no shell, Do does nothing and shows no message.
        if (!m_shell)
            return;
        // The context is taken before the guarded call, and the lambda captures it by reference.
        const TaskContext context = m_tasks.context();
        m_frame.guarded([&] {
            doSelectedTasks(m_frame.store(), context, *m_shell, m_frame.settings().sEngine);
        });
    });
}

// Works out the target day under guarded and stops if that call fails or no day results. An empty
// confirmation text skips the question; otherwise the command runs only if the user confirms.
void MaintenanceActions::runAsked(BulkCommand command, const QString &text)
{
    const TaskContext context = m_tasks.context();
    std::optional<QDate> day;
    if (!m_frame.guarded([&] { day = bulkDay(m_frame.store(), context, command); }) || !day)
        return;
    const QString question = bulkConfirmation(command, m_frame.settings().iLanguage, *day);
    if (!question.isEmpty() && !m_frame.prompter().confirm(question))
        return;
    m_tasks.runCommand(text, [command](TaskStore &store, const TaskContext &c) {
        return runBulkCommand(store, c, command);
    });
}
