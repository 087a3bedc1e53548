#pragma once

#include "notebooks/goalnode.h"

#include <QDialog>
#include <QObject>

#include <functional>

class Frame;
class NodeTree;
class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class SystemClipboard;
class TaskActions;
class TreeNode;
class TreeSet;
class TreeView;

// The goal dialog ("GoalForm"): Name, Description, the Type, State and Prio lists, Note, "Ok".
// Filled from a goal; values() gives what the dialog shows, as a goal.
class GoalDialog : public QDialog
{
    Q_OBJECT

public:
    explicit GoalDialog(QWidget *parent = nullptr);

    static const QStringList &typeNames();
    static const QStringList &stateNames();
    static const QStringList &prioNames();

    void load(const GoalNode &goal);
    // A list left without a choice gives -1. A stored number the list has no entry for (a
    // type read from a file) is given back as it was while that list is left alone.
    GoalNode values() const;

    QLineEdit *const nameEdit;
    QPlainTextEdit *const descriptionMemo;
    QComboBox *const typeBox;
    QComboBox *const stateBox;
    QComboBox *const prioBox;
    QLineEdit *const noteEdit;
    QPushButton *const okButton;
    QPushButton *const cancelButton; // closes the dialog leaving everything as it was, as Esc does

protected:
    void showEvent(QShowEvent *event) override;

private:
    GoalNode m_loaded;
};

// The goals notebook's commands: its "Goals" menu items, which act on the goal tree of the
// inner tab shown (GetActiveGoalTree), the goal dialog of all three trees, and Goals Into
// Task. The three trees' views ask for the dialog on a double-click, on Insert and (the first
// tree only) on the right button.
class GoalsPage : public QObject
{
    Q_OBJECT

public:
    // trees holds the three goal views; goalPages is the inner tab control that tells which
    // one the menu acts on (none: the first). taskActions runs Goals Into Task on the task
    // list and owns the "Properties..." item whose check mark the dialog's "Ok" removes.
    GoalsPage(Frame &frame, TaskActions &taskActions, TreeSet &trees, QTabWidget *goalPages,
              SystemClipboard &clipboard, QWidget *owner);

    // The menu items after the tree's Undo and Redo, with their separators.
    void fillMenu(QMenu *menu);

    // Tab 0 gives GoalTree, 1 Goal2Tree, 2 Goal3Tree, anything else GoalTree.
    NodeTree &activeTree() const;
    TreeView *activeView() const;

    // GoalProps: shows the dialog over node modally; "Ok" writes it back as one step of the
    // tree's history. Returns whether "Ok" closed it.
    bool showProperties(NodeTree &tree, TreeNode *node);
    // Goals Into Task on the active tree; nothing selected: nothing happens.
    void goalsIntoTasks();

    QAction *const newRoot;      // NewRootGoal_mp
    QAction *const newChild;     // NewChildGoal_mp
    QAction *const insertBefore; // InsertBeforeGoal_mp
    QAction *const insertAfter;  // InsertAfterGoal_mp
    QAction *const cut;          // CutGoal_mp
    QAction *const copy;         // CopyGoal_mp
    QAction *const paste;        // PasteGoal_mp
    QAction *const remove;       // DeleteGoal_mp
    QAction *const intoTasks;    // GoalsIntoTask_mp

private:
    // AddNodeTo in the given mode on the active tree, then the dialog on the new goal.
    void addGoal(int mode);
    bool run(const std::function<void()> &command);

    Frame &m_frame;
    TaskActions &m_taskActions;
    TreeSet &m_trees;
    QTabWidget *m_goalPages;
    SystemClipboard &m_clipboard;
    QWidget *m_owner;
};
