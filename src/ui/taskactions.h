#pragma once

#include "taskops/stateprio.h"
#include "taskops/taskcommands.h"

#include <QObject>

#include <array>

class Frame;
class KeypadShortcuts;
class QAction;
class QMenu;
class QTableView;
class QWidget;
class TaskPropsDialog;

// One QAction per task command: the "Tasks" menu, the left button column, the toolbars and
// the grid's context menu all use these same objects, so a command is wired once. Object
// names are the ones the language files find the items by.
class TaskActions : public QObject
{
    Q_OBJECT

public:
    // owner: the widget the actions belong to (the main window); grid: where the selected
    // rows are read, where the selection is put back, and the scope of Undo and Redo.
    TaskActions(Frame &frame, QTableView &grid, QWidget *owner);

    // The shortcuts the start-up assigns once the window exists (Properties, the rotations).
    void assignShortcuts();
    // Shows the properties window (made once, kept for the run) over the current row.
    void showProperties();
    // After an insert: a window already shown takes the new row; otherwise the window is
    // shown modally, and returns once it is closed (which saves the row).
    void showPropertiesForNewTask();

    QAction *const insert;         // Insert1
    QAction *const save;           // SaveTask1
    QAction *const undo;           // mUndo
    QAction *const redo;           // mRedo
    QAction *const properties;     // mTaskProps (check mark kept in the settings)
    QAction *const rotatePriority; // RotatePriority1
    QAction *const rotateState;    // RotateState1
    QAction *const remove;         // DeleteTask1; Ctrl+Delete in the grid
    QAction *const deleteItem;     // mDelete: Delete of the edit menu and the grid's menu
    // "Date": mShift (F6), ShiftToTomorrow1, ShiftDateBack1 (Ctrl+Alt+B),
    // ShiftDateForward1 (Ctrl+Alt+F), SetDate1 (Ctrl+D), SetFinalDate1 (never shown).
    QAction *const shiftToday;
    QAction *const shiftTomorrow;
    QAction *const shiftDateBack;
    QAction *const shiftDateForward;
    QAction *const setDate;
    QAction *const setFinalDateItem;
    // "Time": SetTime1 (Ctrl+T, opens the time menu), ShiftTimeHourBack1 (Ctrl+B),
    // ShiftTimeHourForward1 (Ctrl+F), ShiftAtTheMoment1, SetFinalTime1 (opens the duration menu).
    QAction *const setTime;
    QAction *const shiftHourBack;
    QAction *const shiftHourForward;
    QAction *const atTheMoment;
    QAction *const setFinalTimeItem;
    // The popups: sixteen hour submenus "07:00" .. "22:00" of twelve times each, and the
    // four durations.
    QMenu *const timeMenu;
    QMenu *const durationMenu;
    QAction *const clone;          // mClone (F5); disabled until the task clipboard exists
    // The properties window's clear buttons: the type or doer of the current row, the state
    // (and PROCENT) or priority of the selected rows.
    QAction *const clearType;
    QAction *const clearDoer;
    QAction *const clearState;
    QAction *const clearPriority;
    // The grid's context menu: Insert, Mute, Terminate, Delete, Clone.
    QMenu *const gridMenu;
    QAction *const capitalize;     // Capitalize1
    QAction *const lowerCase;      // LowerCase1

    // The typed-task buttons: the button's object name, the type it inserts, what it means.
    struct TypedButton
    {
        const char *name;
        int type;
        const char *meaning;
    };
    static constexpr int TypedCount = 23;
    static const std::array<TypedButton, TypedCount> &typedButtons();
    // One action per typed button, in the order of typedButtons().
    std::array<QAction *, TypedCount> typed{};

    // By StateCommand index (0, clear, has no item): AtWork1, Mute1, Terminate1, Undone1,
    // Delayed1, Prepare1, Delegated1.
    std::array<QAction *, StateCommandCount> states{};
    // By PriorityCommand index (0, clear, has no item): Highest1, Hi1, Middle1, Low1, QPrio1.
    std::array<QAction *, PriorityCommandCount> priorities{};

    // The rows and range a command works on, read from the grid and the calendar's range.
    TaskContext context() const;
    // Runs command through the frame's command path as the step `text`, under the frame's
    // guard, and puts the grid's selection where it says. False when the command failed
    // (the guard has told the user).
    bool runCommand(const QString &text, const TaskCommands::Command &command);
    // Clears the grid's multi-selection and gives the grid the focus.
    void clearSelection();

private:
    bool run(const std::function<SelectionAfter()> &command);
    void updateHistoryItems();
    // The action runs command as the step `text`.
    void connectCommand(QAction *action, const QString &text, const TaskCommands::Command &command);
    void buildTimeMenus();
    TaskPropsDialog &propertiesWindow();
    // Where the popups open: the middle of the main window.
    QPoint popupPoint() const;

    Frame &m_frame;
    QTableView &m_grid;
    TaskPropsDialog *m_properties = nullptr; // made when first shown, kept for the run
    KeypadShortcuts *m_keypad = nullptr;     // the rotations' number-pad keys
};
