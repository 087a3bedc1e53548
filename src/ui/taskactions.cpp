/*
 * Builds every task QAction and popup menu once and wires each to a command that runs through the
 * frame's TaskCommands. A triggered action goes through connectCommand or runCommand into run().
 * There, context() reads the selected rowids, the bookmark and the active range. The frame's guard
 * runs the command, and the SelectionAfter it returns puts messages in front of the user and
 * restores the grid's selection by rowid. Undo and Redo follow the QUndoStack's signals. The
 * properties window is made on first use. assignShortcuts() is called separately, after
 * construction.
 */
#include "ui/taskactions.h"

#include "app/frame.h"
#include "app/interfacetexts.h"
#include "taskops/createedit.h"
#include "taskops/stateprio.h"
#include "taskops/timedate.h"
#include "ui/keypadshortcuts.h"
#include "ui/taskpropsdialog.h"

#include "ui/uihelpers.h"

#include <QAction>
#include <QMenu>
#include <QItemSelectionModel>
#include <QTableView>

// The initializers follow the members' declaration order in the header. Each menu is created with
// owner as its parent, and the object names passed to newAction are the ones the header lists for
// each action.
TaskActions::TaskActions(Frame &frame, QTableView &grid, QWidget *owner)
    : QObject(owner),
      insert(newAction(owner, "Insert1", tr("Insert"))),
      save(newAction(owner, "SaveTask1", tr("Save Task"))),
      undo(newAction(owner, "mUndo", tr("Undo"))),
      redo(newAction(owner, "mRedo", tr("Redo"))),
      properties(newAction(owner, "mTaskProps", tr("Properties..."))),
      rotatePriority(newAction(owner, "RotatePriority1", tr("Rotate Priority"))),
      rotateState(newAction(owner, "RotateState1", tr("Rotate State"))),
      remove(newAction(owner, "DeleteTask1", tr("Delete Task"))),
      deleteItem(newAction(owner, "mDelete", tr("Delete"))),
      shiftToday(newAction(owner, "mShift", tr("Shift"))),
      shiftTomorrow(newAction(owner, "ShiftToTomorrow1", tr("Shift To Tomorrow"))),
      shiftDateBack(newAction(owner, "ShiftDateBack1", tr("Shift Date Back"))),
      shiftDateForward(newAction(owner, "ShiftDateForward1", tr("Shift Date Forward"))),
      setDate(newAction(owner, "SetDate1", tr("Set Date..."))),
      setFinalDateItem(newAction(owner, "SetFinalDate1", tr("Set Final Date..."))),
      setTime(newAction(owner, "SetTime1", tr("Set Time"))),
      shiftHourBack(newAction(owner, "ShiftTimeHourBack1", tr("Shift Time Hour Back"))),
      shiftHourForward(newAction(owner, "ShiftTimeHourForward1", tr("Shift Time Hour Forward"))),
      atTheMoment(newAction(owner, "ShiftAtTheMoment1", tr("Shift At The Moment"))),
      setFinalTimeItem(newAction(owner, "SetFinalTime1", tr("Set Final Time..."))),
      timeMenu(new QMenu(owner)),
      durationMenu(new QMenu(owner)),
      clone(newAction(owner, "mClone", tr("Clone"))),
      clearType(newAction(owner, "TypeClear", tr("Clear Type"))),
      clearDoer(newAction(owner, "DoerClear", tr("Clear Doer"))),
      clearState(newAction(owner, "StateClear", tr("Clear State"))),
      clearPriority(newAction(owner, "PrioClear", tr("Clear Priority"))),
      gridMenu(new QMenu(owner)),
      capitalize(newAction(owner, "Capitalize1", tr("Capitalize"))),
      lowerCase(newAction(owner, "LowerCase1", tr("Lower Case"))),
      m_frame(frame), m_grid(grid)
{
    TaskCommands &commands = m_frame.taskCommands();

    insert->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    insert->setStatusTip(tr("Insert new task"));
    insert->setToolTip(tr("Insert new task"));
    connect(insert, &QAction::triggered, this, [this] {
        // runCommand returns false when the guard stopped the command, so the properties window
        // opens only for an insert that succeeded.
        if (runCommand(tr("Insert Task"), insertTask))
            showPropertiesForNewTask();
    });
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    save->setToolTip(tr("Save task"));
    connect(save, &QAction::triggered, this, [this, &commands] {
        // Save goes through runPostingEdit instead of run, with the same context, and its result
        // passes through run() like every other command's.
        run([&] { return commands.runPostingEdit(tr("Save Task"), context(), saveTask); });
    });

    // Undo and Redo act on the task list only while the grid has the focus, so the
    // textboard and the notebook trees keep their own.
    undo->setShortcut(QKeySequence::Undo);
    // Two shortcuts: the explicit Ctrl+Shift+Z and the platform's standard Redo key.
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence::Redo});
    for (QAction *history : {undo, redo}) {
        history->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // With WidgetWithChildrenShortcut, a shortcut fires only inside the widgets the action was
        // added to, so adding it to the grid is what limits it to the grid.
        m_grid.addAction(history);
    }
    connect(undo, &QAction::triggered, this, [this, &commands] { run([&] { return commands.undo(); }); });
    connect(redo, &QAction::triggered, this, [this, &commands] { run([&] { return commands.redo(); }); });
    const QUndoStack &history = commands.history();
    connect(&history, &QUndoStack::indexChanged, this, &TaskActions::updateHistoryItems);
    connect(&history, &QUndoStack::cleanChanged, this, &TaskActions::updateHistoryItems);
    // Called once here so the enabled state and captions match the stack before its first signal.
    updateHistoryItems();

    // Two slots hang on triggered: the one below reverts the toggle, and the one connected later
    // opens the window. Qt calls them in connection order.
    properties->setCheckable(true);
    // The mark is a setting of its own, which the command leaves as it was.
    connect(properties, &QAction::triggered, this, [this](bool checked) { properties->setChecked(!checked); });
    // ::rotateState is the command; rotateState alone would be the action of that name.
    connectCommand(rotateState, rotateState->text(), ::rotateState);
    // The step name is the action's caption copied when the connection is made, not read again
    // when it is triggered.
    connectCommand(rotatePriority, rotatePriority->text(), ::rotatePriority);

    // Delete asks nothing; Ctrl+Delete in the grid is the same command.
    remove->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_grid.addAction(remove);
    connect(remove, &QAction::triggered, this, [this] {
        // The sound plays and the grid takes the focus before the command runs, whichever control
        // triggered it.
        m_frame.playSound(QStringLiteral("recycle.wav"));
        m_grid.setFocus();
        runCommand(remove->text(), deleteTasks);
    });
    connectCommand(capitalize, capitalize->text(), capitalizeTask);
    connectCommand(lowerCase, lowerCase->text(), lowerCaseTask);
    // One insert action per entry of typedButtons(), kept in the same order in typed[].
    for (size_t i = 0; i < typed.size(); ++i) {
        const int type = typedButtons()[i].type;
        // The object name is left empty here and set below from the type number.
        typed[i] = newAction(owner, "", tr(typedButtons()[i].meaning));
        const char *meaning = typedButtons()[i].meaning;
        // The lambda keeps the untranslated meaning, so each InterfaceTexts::changed translates it
        // again. Using the action as the connection's context ends the connection with the action.
        const auto setTip = [action = typed[i], meaning] {
            action->setToolTip(tr("New task: %1").arg(tr(meaning)));
        };
        setTip();
        connect(&InterfaceTexts::instance(), &InterfaceTexts::changed, typed[i], setTip);
        // For example, the Document entry with type 11 becomes TypedTask11.
        typed[i]->setObjectName(QStringLiteral("TypedTask%1").arg(type));
        connect(typed[i], &QAction::triggered, this, [this, type] {
            if (runCommand(tr("Insert Task"), [type](TaskStore &store, const TaskContext &c) {
                    return insertTypedTask(store, c, type);
                }))
                showPropertiesForNewTask();
        });
    }

    // Needs timeMenu and durationMenu, which the initializer list has already created.
    buildTimeMenus();

    clone->setShortcut(QKeySequence(Qt::Key_F5));
    clone->setEnabled(false); // until the task clipboard takes it

    // Type and doer are cleared as fields. State and priority are set to their Clear index, which
    // has no action of its own in states or priorities.
    connectCommand(clearType, clearType->text(), [](TaskStore &store, const TaskContext &c) {
        return clearField(store, c, TaskField::TypeKey);
    });
    connectCommand(clearDoer, clearDoer->text(), [](TaskStore &store, const TaskContext &c) {
        return clearField(store, c, TaskField::DoerKey);
    });
    connectCommand(clearState, clearState->text(), [](TaskStore &store, const TaskContext &c) {
        return setTaskState(store, c, ClearState);
    });
    connectCommand(clearPriority, clearPriority->text(), [](TaskStore &store, const TaskContext &c) {
        return setTaskPriority(store, c, ClearPriority);
    });
    connect(properties, &QAction::triggered, this, &TaskActions::showProperties);
    // A double-click on any cell opens the same window as the Properties action.
    connect(&m_grid, &QAbstractItemView::doubleClicked, this, &TaskActions::showProperties);

    // Each entry gives the index in states, the object name, the caption marked for translation
    // (translated below by tr), and the shortcut. An empty QKeySequence leaves the action without
    // one.
    const struct { int index; const char *name; const char *caption; QKeySequence key; } stateItems[] = {
        {AtWork, "AtWork1", QT_TR_NOOP("At Work"), QKeySequence(Qt::SHIFT | Qt::Key_F4)},
        {Mute, "Mute1", QT_TR_NOOP("Mute"), QKeySequence(Qt::Key_F7)},
        {Terminate, "Terminate1", QT_TR_NOOP("Terminate"), QKeySequence(Qt::Key_F8)},
        {Undone, "Undone1", QT_TR_NOOP("Undone"), QKeySequence(Qt::CTRL | Qt::Key_F8)},
        {Delayed, "Delayed1", QT_TR_NOOP("Delayed"), QKeySequence()},
        {Prepare, "Prepare1", QT_TR_NOOP("Prepare"), QKeySequence(Qt::Key_F4)},
        {Delegated, "Delegated1", QT_TR_NOOP("Delegated"), QKeySequence()},
    };
    for (const auto &item : stateItems) {
        QAction *action = newAction(owner, item.name, tr(item.caption));
        action->setShortcut(item.key);
        // Filled by command index, not by table order, so states[Mute] is the Mute action.
        states[size_t(item.index)] = action;
        const int index = item.index;
        connect(action, &QAction::triggered, this, [this, index, text = action->text()] {
            // The sound comes first, also when the command then fails.
            m_frame.playSound(stateSound(index));
            runCommand(text, [index](TaskStore &store, const TaskContext &c) { return setTaskState(store, c, index); });
        });
    }
    const struct { int index; const char *name; const char *caption; } priorityItems[] = {
        {Highest, "Highest1", QT_TR_NOOP("Highest")}, {Hi, "Hi1", QT_TR_NOOP("Hi")},
        {Middle, "Middle1", QT_TR_NOOP("Middle")},    {Low, "Low1", QT_TR_NOOP("Low")},
        {QPrio, "QPrio1", QT_TR_NOOP("Q Prio")},
    };
    // Priorities get no shortcuts here.
    for (const auto &item : priorityItems) {
        QAction *action = newAction(owner, item.name, tr(item.caption));
        priorities[size_t(item.index)] = action;
        const int index = item.index;
        connect(action, &QAction::triggered, this, [this, index, text = action->text()] {
            runCommand(text, [index](TaskStore &store, const TaskContext &c) { return setTaskPriority(store, c, index); });
            // Unlike the state actions, the grid takes the focus after the command, not before.
            m_grid.setFocus();
        });
    }

    // The right mouse button on the grid: the same actions as the menus.
    gridMenu->setObjectName(QStringLiteral("TasksGridMenu"));
    // Delete in a menu goes through remove, so it gets the same sound, focus and command.
    connect(deleteItem, &QAction::triggered, remove, &QAction::trigger);
    // states[Mute] and states[Terminate] are read here, so the state loop above must run first.
    for (QAction *item : {insert, states[Mute], states[Terminate], deleteItem, clone})
        gridMenu->addAction(item);
    m_grid.setContextMenuPolicy(Qt::CustomContextMenu);
    // pos is in the viewport's coordinates, so it is mapped through the viewport, not the grid
    // itself.
    connect(&m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { gridMenu->popup(m_grid.viewport()->mapToGlobal(pos)); });
}

void TaskActions::assignShortcuts()
{
    // Return and the keypad's Enter are separate keys, so both are listed.
    properties->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    rotatePriority->setShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Asterisk)));
    rotateState->setShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)));
    // The guard keeps a second call from adding another KeypadShortcuts. Its parent is this
    // object's parent, the owner passed to the constructor.
    if (!m_keypad) {
        m_keypad = new KeypadShortcuts(qobject_cast<QWidget *>(parent()));
        m_keypad->add(rotatePriority);
        m_keypad->add(rotateState);
    }
}

const std::array<TaskActions::TypedButton, TaskActions::TypedCount> &TaskActions::typedButtons()
{
    // A function-local static, built on the first call. The entry order is the order of typed[].
    // The array has TypedCount elements: an extra entry fails to compile, and a missing one would
    // leave a zeroed entry at the end.
    static const std::array<TypedButton, TypedCount> buttons{{
        {"DocBtn", 11, QT_TR_NOOP("Document")},
        {"CallOutBtn", 2, QT_TR_NOOP("Outgoing call")},
        {"EmailOutBtn", 28, QT_TR_NOOP("Outgoing e-mail")},
        {"TalkToBtn", 20, QT_TR_NOOP("Talk to someone")},
        {"MeetingBtn", 14, QT_TR_NOOP("Meeting")},
        {"PayBtn", 34, QT_TR_NOOP("Pay")},
        {"BuyBtn", 3, QT_TR_NOOP("Buy")},
        {"IdeaBtn", 8, QT_TR_NOOP("Idea")},
        {"MemoryBtn", 9, QT_TR_NOOP("Memory note")},
        {"InformBtn", 13, QT_TR_NOOP("Inform someone")},
        {"ThinkBtn", 25, QT_TR_NOOP("Think over")},
        {"ProblemBtn", 12, QT_TR_NOOP("Problem")},
        {"RepairBtn", 31, QT_TR_NOOP("Repair")},
        {"CheckBtn", 29, QT_TR_NOOP("Check")},
        {"CopyInfoBtn", 35, QT_TR_NOOP("Copy information")},
        {"DownloadBtn", 21, QT_TR_NOOP("Download")},
        {"FindBtn", 16, QT_TR_NOOP("Find")},
        {"InstallBtn", 17, QT_TR_NOOP("Install")},
        {"ProgramBtn", 22, QT_TR_NOOP("Program")},
        {"HealthBtn", 32, QT_TR_NOOP("Health")},
        {"RelaxBtn", 33, QT_TR_NOOP("Relax")},
        {"LogBtn", 44, QT_TR_NOOP("Log entry")},
        {"CommentBtn", 27, QT_TR_NOOP("Comment")},
    }};
    return buttons;
}

bool TaskActions::runCommand(const QString &text, const TaskCommands::Command &command)
{
    // The context is read when the command runs, not when the action was connected.
    return run([&] { return m_frame.taskCommands().run(text, context(), command); });
}

void TaskActions::connectCommand(QAction *action, const QString &text, const TaskCommands::Command &command)
{
    // text and command are copied into the lambda, so their callers' objects need not outlive the
    // connection.
    connect(action, &QAction::triggered, this, [this, text, command] { runCommand(text, command); });
}

QPoint TaskActions::popupPoint() const
{
    const QWidget *window = m_grid.window();
    // Both popups open at the middle of the grid's top-level window. For an 800x600 window, that
    // is local (400, 300) mapped to global coordinates.
    return window->mapToGlobal(QPoint(window->width() / 2, window->height() / 2));
}

void TaskActions::buildTimeMenus()
{
    const struct { QAction *action; DayShift shift; QKeySequence key; } days[] = {
        {shiftToday, DayShift::Today, QKeySequence(Qt::Key_F6)},
        {shiftTomorrow, DayShift::Tomorrow, QKeySequence()},
        {shiftDateBack, DayShift::Back, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B)},
        {shiftDateForward, DayShift::Forward, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F)},
        {setDate, DayShift::ToRange, QKeySequence(Qt::CTRL | Qt::Key_D)},
    };
    // Every day action runs shiftDays with its own DayShift. Set Date uses ToRange.
    for (const auto &day : days) {
        day.action->setShortcut(day.key);
        const DayShift shift = day.shift;
        connectCommand(day.action, day.action->text(),
                       [shift](TaskStore &store, const TaskContext &c) { return shiftDays(store, c, shift); });
    }
    // Hidden from menus but still connected, so triggering it in code still runs setFinalDate.
    setFinalDateItem->setVisible(false);
    connectCommand(setFinalDateItem, setFinalDateItem->text(), setFinalDate);

    shiftHourBack->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    // Ctrl+F is the search field's; an hour forward keeps its letter with Shift.
    shiftHourForward->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    for (QAction *action : {shiftHourBack, shiftHourForward}) {
        // One lambda serves both actions. The flag tells which way the hour moves.
        const bool forward = action == shiftHourForward;
        connectCommand(action, action->text(),
                       [forward](TaskStore &store, const TaskContext &c) { return shiftHour(store, c, forward); });
    }
    connectCommand(atTheMoment, atTheMoment->text(), shiftAtTheMoment);

    // The time menu: the captions are the data, so they carry no accelerator marks.
    timeMenu->setObjectName(QStringLiteral("TimeMenu"));
    // Hours 7 through 22 give sixteen submenus, each titled with its hour's first entry.
    for (int hour = 7; hour <= 22; ++hour) {
        const QStringList entries = timeMenuEntries(hour);
        QMenu *submenu = timeMenu->addMenu(entries.first());
        for (int i = 0; i < entries.size(); ++i) {
            // The chosen caption is the value itself, passed unchanged to setTaskTime.
            const QString time = entries[i];
            connect(submenu->addAction(time), &QAction::triggered, this, [this, time] {
                m_grid.setFocus();
                // Here the step name is read from setTime when the entry is chosen.
                runCommand(setTime->text(), [time](TaskStore &store, const TaskContext &c) {
                    return setTaskTime(store, c, time);
                });
            });
            // A separator follows every third entry but not the last. With twelve entries, that is
            // after indexes 2, 5 and 8, giving four groups of three.
            if (i % 3 == 2 && i + 1 < entries.size())
                submenu->addSeparator();
        }
    }
    setTime->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    // Ctrl+T opens the menu in the middle of the window, not at the mouse pointer.
    connect(setTime, &QAction::triggered, this, [this] { timeMenu->popup(popupPoint()); });

    durationMenu->setObjectName(QStringLiteral("DurationMenu"));
    const struct { const char *name; const char *caption; int minutes; } durations[] = {
        {"N15min1", QT_TR_NOOP("15 min"), 15}, {"N30min1", QT_TR_NOOP("30 min"), 30},
        {"N45min1", QT_TR_NOOP("45 min"), 45}, {"N1hour1", QT_TR_NOOP("1 hour"), 60},
    };
    for (const auto &duration : durations) {
        // Only the caption is translated. The minute count passed to setFinalTime is fixed; for
        // example, "1 hour" passes 60.
        QAction *entry = durationMenu->addAction(tr(duration.caption));
        entry->setObjectName(QString::fromLatin1(duration.name));
        const int minutes = duration.minutes;
        connect(entry, &QAction::triggered, this, [this, minutes] {
            runCommand(setFinalTimeItem->text(), [minutes](TaskStore &store, const TaskContext &c) {
                return setFinalTime(store, c, minutes);
            });
        });
    }
    connect(setFinalTimeItem, &QAction::triggered, this, [this] { durationMenu->popup(popupPoint()); });

    // Either popup closed saves the row being edited, also when nothing was chosen. A chosen
    // entry runs as soon as its menu has hidden and saves the edit itself as its command's
    // first step; the save after it then finds nothing left to save.
    for (QMenu *popup : {timeMenu, durationMenu}) {
        connect(popup, &QMenu::aboutToHide, this, [this] {
            // Nothing is saved when the list has no row being edited.
            if (m_frame.store().tasksQ().isEditing())
                run([this] { return m_frame.taskCommands().runPostingEdit(tr("Save Task"), context(), saveTask); });
        }, Qt::QueuedConnection);
    }
}

TaskContext TaskActions::context() const
{
    TaskList &list = m_frame.store().tasksQ();
    TaskContext context;
    // Without a selection model the selection is empty. The current row still comes from the
    // bookmark.
    QModelIndexList rows = m_grid.selectionModel() ? m_grid.selectionModel()->selectedRows() : QModelIndexList();
    // Sorting by row number gives selected rowids in grid order, whatever order the rows were
    // clicked in. Selecting row 5 and then row 2 yields row 2's rowid first.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    for (const QModelIndex &row : rows) {
        // A row whose rowid is 0 is left out of the selection.
        if (const qint64 rowid = list.rowidAt(row.row()))
            context.selected.push_back(rowid);
    }
    context.current = list.bookmark();
    const ActiveRange &range = m_frame.store().activeRange();
    context.rangeStart = range.start();
    context.rangeEnd = range.end();
    return context;
}

bool TaskActions::run(const std::function<SelectionAfter()> &command)
{
    SelectionAfter after;
    // When the guard reports failure, no messages are shown and the grid's selection stays as it
    // was.
    if (!m_frame.guarded([&] { after = command(); }))
        return false;
    for (const QString &message : after.messages)
        m_frame.prompter().inform(message);
    // The list has been reset and the cursor placed; the multi-selection is the command's.
    TaskList &list = m_frame.store().tasksQ();
    QItemSelectionModel *selection = m_grid.selectionModel();
    if (!selection)
        return true;
    // The old selection is always dropped first, so an empty after.selected leaves nothing
    // selected.
    selection->clearSelection();
    for (const qint64 rowid : after.selected) {
        const int row = list.indexOfRowid(rowid);
        // A rowid that is no longer in the list maps to -1 and is skipped, for example a deleted
        // task.
        if (row >= 0)
            selection->select(m_grid.model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    return true;
}

void TaskActions::clearSelection()
{
    // The grid takes the focus before its selection is cleared.
    m_grid.setFocus();
    if (m_grid.selectionModel())
        m_grid.selectionModel()->clearSelection();
}

TaskPropsDialog &TaskActions::propertiesWindow()
{
    // Created on first use with the grid's window as parent, then reused on every later call.
    if (!m_properties)
        m_properties = new TaskPropsDialog(m_frame, *this, m_grid.window());
    return *m_properties;
}

void TaskActions::showProperties()
{
    TaskPropsDialog &window = propertiesWindow();
    // show, raise and activateWindow together also bring forward a window that is already open
    // behind others.
    window.show();
    window.raise();
    window.activateWindow();
}

void TaskActions::showPropertiesForNewTask()
{
    TaskPropsDialog &window = propertiesWindow();
    // A window already open stays modeless: it switches to the current row, now the new task, and
    // returns at once.
    if (window.isVisible()) {
        window.showCurrentRow();
        window.activateWindow();
        window.focusTask();
        return;
    }
    // exec blocks until the window is closed. Only then do focus and activation go back to the
    // grid.
    window.exec();
    // Back to the list the new task went into.
    m_grid.window()->activateWindow();
    m_grid.setFocus();
}

void TaskActions::updateHistoryItems()
{
    const QUndoStack &history = m_frame.taskCommands().history();
    undo->setEnabled(history.canUndo());
    redo->setEnabled(history.canRedo());
    // When the stack can undo, its undo text is appended. For example, an undo text of "Delete
    // Task" gives "Undo Delete Task".
    undo->setText(history.canUndo() ? tr("Undo %1").arg(history.undoText()) : tr("Undo"));
    redo->setText(history.canRedo() ? tr("Redo %1").arg(history.redoText()) : tr("Redo"));
}
