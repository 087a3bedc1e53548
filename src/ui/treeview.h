#pragma once

#include "notebooks/nodecommands.h"
#include "notebooks/treespec.h"

#include <QTreeView>

#include <functional>
#include <optional>

class NodeTree;
class Prompter;
class QAction;
class SystemClipboard;
class TreeModel;
class TreeNode;

// The tree view of every notebook: whole-row multi-selection, a focused node, the header
// shown or hidden, resizable and movable columns, expand buttons and tree lines, grid
// lines where the notebook has them, drag and drop of nodes, and the notebook keys and
// mouse gestures. Selection, expansion and focus live in the NodeTree (selection and
// expansion in the nodes' state flags, so they are saved); the view mirrors them. A refused
// command is shown through the prompter.
class TreeView : public QTreeView
{
    Q_OBJECT

public:
    // Cut, copy and paste go through clipboard; prompter and clipboard outlive the view.
    TreeView(NodeTree &tree, const TreeSpec &treeInfo, Prompter &prompter, SystemClipboard &clipboard,
             QWidget *parent = nullptr);
    ~TreeView() override;

    NodeTree &tree() const { return m_tree; }
    const TreeSpec &treeInfo() const { return m_treeInfo; }
    TreeModel *treeModel() const { return m_model; }
    QModelIndex indexOf(const TreeNode *node, int column = 0) const;

    // The drop position in the viewport gives the attach mode: the upper quarter of a row
    // inserts before it, the lower quarter after it, the rest adds a child. Nowhere (no
    // row) gives none.
    std::optional<AttachMode> attachModeAt(const QPoint &pos, QModelIndex *target = nullptr) const;
    // Acts on dropped tree data as a drop at pos with the given keys held. Returns true
    // when the drop was acted on (failures are shown through the prompter).
    bool dropTreeData(const QMimeData *mime, const QPoint &pos, Qt::KeyboardModifiers modifiers);

    // Properties of the first selected node, or "no selection!".
    void openFirstSelected();

    // Undo and Redo of this tree's history ("mUndo" and "mRedo" followed by the view's
    // object name, e.g. mUndoGoalTree), with Ctrl+Z and Ctrl+Shift+Z while the view has the
    // focus. The texts name the step ("Undo Delete Nodes"); each is enabled only when there
    // is a step to take. The view owns them; a menu may show them too.
    QAction *undoAction() const { return m_undo; }
    QAction *redoAction() const { return m_redo; }

    // The colours of the selected rows, with and without the keyboard focus.
    static QColor focusedSelectionColor();
    QColor unfocusedSelectionColor() const { return m_unfocusedSelection; }

signals:
    // The notebook's properties dialog is wanted for node (a new node or the first
    // selected one).
    void propertiesRequested(NodeTree *tree, TreeNode *node);
    // A double-click in the links tree: open the first selected link.
    void openLinkRequested(NodeTree *tree);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void insertNode();
    // Runs a node command; a refusal (VexError) is shown through the prompter. Returns false
    // when the command was refused.
    bool runCommand(const std::function<void()> &command);
    void updateHistoryActions();
    // Re-reads selection, expansion and focus from the tree after a command or a load.
    void syncFromTree();
    void applySelectionColor(bool focused);
    Qt::DropAction dropActionFor(const QMimeData *mime, Qt::KeyboardModifiers modifiers) const;

    NodeTree &m_tree;
    const TreeSpec &m_treeInfo;
    Prompter &m_prompter;
    SystemClipboard &m_clipboard;
    TreeModel *m_model;
    QAction *m_undo;
    QAction *m_redo;
    QColor m_unfocusedSelection;
    bool m_syncing = false;
    // The drop mark while dragging: the target row and the attach mode.
    QPersistentModelIndex m_dropTarget;
    std::optional<AttachMode> m_dropMode;
};
