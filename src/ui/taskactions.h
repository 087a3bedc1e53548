#pragma once

#include "taskops/stateprio.h"
#include "taskops/taskcommands.h"

#include <QObject>

#include <array>

class Frame;
class QAction;
class QTableView;
class QWidget;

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

    QAction *const insert;         // Insert1
    QAction *const save;           // SaveTask1
    QAction *const undo;           // mUndo
    QAction *const redo;           // mRedo
    QAction *const properties;     // mTaskProps (check mark kept in the settings)
    QAction *const rotatePriority; // RotatePriority1
    QAction *const rotateState;    // RotateState1
    // By StateCommand index (0, clear, has no item): AtWork1, Mute1, Terminate1, Undone1,
    // Delayed1, Prepare1, Delegated1.
    std::array<QAction *, StateCommandCount> states{};
    // By PriorityCommand index (0, clear, has no item): Highest1, Hi1, Middle1, Low1, QPrio1.
    std::array<QAction *, PriorityCommandCount> priorities{};

private:
    // The rows and range a command works on, read from the grid and the calendar's range.
    TaskContext context() const;
    // Runs a command through the frame's guard and puts the grid's selection where it says.
    void run(const std::function<SelectionAfter()> &command);
    void updateHistoryItems();

    Frame &m_frame;
    QTableView &m_grid;
};
