#pragma once

#include "notebooks/nodepayload.h"
#include "notebooks/treenode.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <vector>

class TreeCommand;

// One notebook tree: an ordered forest under an invisible root, the focused node, and the
// selection and expansion kept in each node's state flags (so they survive a save).
//
// Every change of the forest's shape or of a payload goes through execute(), one command
// at a time, and each command that changed something becomes a step of the tree's own
// undo history. Loading a file replaces the whole content, is not a command and forgets the
// history. Signals let a Qt model follow each change.
//
// NOTE: the history holds raw node pointers, so its steps are only valid while the tree's
// shape is exactly what they left. A command that also changes another tree (a move or a
// cut-and-paste between the goal trees) is kept only in the history of the tree that ran
// it; the other tree forgets its own history then, and any later change of that other
// tree (a command, an undo, a load, its end) makes this tree forget its history too.
class NodeTree : public QObject
{
    Q_OBJECT

public:
    // How many steps the history keeps.
    static constexpr int HistoryLimit = 200;

    // dropGroup: trees sharing a non-zero group accept each other's dragged nodes.
    explicit NodeTree(NotebookKind kind, const QString &name = {}, int dropGroup = 0,
                      QObject *parent = nullptr);
    ~NodeTree() override;

    NotebookKind kind() const { return m_kind; }
    QString name() const { return objectName(); }
    // Unique within the process; names the tree on the tree clipboard.
    quint64 id() const { return m_id; }
    static NodeTree *byId(quint64 id);
    // Random per process, so that clipboard data of another process is never mistaken for
    // this one's.
    static quint64 sessionToken();
    // Calls f for every tree alive in this process.
    static void forEachTree(const std::function<void(NodeTree &)> &f);

    bool acceptsDropsFrom(const NodeTree &source) const;

    TreeNode *root() const { return m_root.get(); }
    int topCount() const { return m_root->childCount(); }
    bool isEmpty() const { return m_root->childCount() == 0; }
    bool contains(const TreeNode *node) const;
    // A node of this tree's kind with an empty payload, not yet in any tree.
    std::unique_ptr<TreeNode> newNode() const;
    // Every node in tree order (a node before its children, siblings in order).
    std::vector<TreeNode *> allNodes() const;
    int nodeCount() const;

    TreeNode *focusedNode() const { return m_focused; }
    void setFocusedNode(TreeNode *node);

    // Selected nodes in tree order.
    std::vector<TreeNode *> selectedNodes() const;
    TreeNode *firstSelected() const;
    // Selected nodes in tree order, leaving out each one whose ancestor is selected too:
    // a selected node carries its selected descendants along.
    std::vector<TreeNode *> selectedTopmost() const;
    void setSelected(TreeNode *node, bool selected);
    void clearSelection();
    void setExpanded(TreeNode *node, bool expanded);

    // Runs a node command and keeps it as the newest step of the history. A command that
    // refuses throws CommandError and has changed nothing; one that changed nothing is
    // dropped. The tree takes the command, so a caller reads what it needs from it before
    // the call. Views refresh selection, expansion and focus afterwards.
    void execute(std::unique_ptr<TreeCommand> command);

    // The history, for the Undo and Redo actions' texts and enabled states. Only undo(),
    // redo(), execute(), replaceContent() and clearHistory() move it.
    const QUndoStack &history() const { return m_history; }
    // undo() takes back the newest step, redo() does the last step taken back again;
    // neither does anything without such a step, and neither throws.
    void undo();
    void redo();
    void clearHistory();

    // True while a command or a load is changing the tree; views ignore their own
    // selection signals meanwhile.
    bool isChanging() const { return m_changing > 0; }

    // Replaces the whole content (a load). Nothing is focused afterwards and the history is
    // forgotten.
    void replaceContent(std::vector<std::unique_ptr<TreeNode>> topLevel);

signals:
    void nodesAboutToBeInserted(TreeNode *parent, int first, int last);
    void nodesInserted();
    void nodesAboutToBeRemoved(TreeNode *parent, int first, int last);
    void nodesRemoved();
    // beforeRow counts the destination's children before the move.
    void nodeAboutToBeMoved(TreeNode *from, int row, TreeNode *to, int beforeRow);
    void nodeMoved();
    void aboutToReset();
    void resetDone();
    void payloadChanged(TreeNode *node);
    // After a command or a load: selection, expansion and focus may have changed.
    void statesChanged();

private:
    friend class TreeCommand;

    void insertNode(TreeNode *parent, int row, std::unique_ptr<TreeNode> node);
    std::unique_ptr<TreeNode> takeNode(TreeNode *node);
    // Returns false when the move would change nothing.
    bool moveNode(TreeNode *node, TreeNode *newParent, int beforeRow);
    // Returns the payload the node had.
    std::unique_ptr<NodePayload> replacePayload(TreeNode *node, std::unique_ptr<NodePayload> payload);
    void forgetFocusInside(const TreeNode *node);
    // Moves the history one step back or forth, doing or taking back its command.
    void stepHistory(bool back);
    // The trees in touched were changed by this tree's history: every other tree whose
    // history names one of them forgets its history.
    void forgetHistoriesNaming(const std::vector<NodeTree *> &touched);

    NotebookKind m_kind;
    int m_dropGroup;
    quint64 m_id;
    std::unique_ptr<TreeNode> m_root;
    TreeNode *m_focused = nullptr;
    int m_changing = 0;
    QUndoStack m_history;
    // Ids of the other trees some step of the history changes too.
    QSet<quint64> m_historyNames;
};

// A node command: one user edit of one or more trees, and what it takes to take it back.
// Commands change trees only through the protected primitives below, which keep every view
// informed.
//
// A command keeps every node it takes out of a tree until it is destroyed, and names nodes
// by pointer: undo() runs only right after redo() (or after every later step was taken
// back), and redo() again only right after undo(), so each node it names is where it left
// it.
class TreeCommand
{
public:
    // text: what the history calls the step ("Delete Nodes"), for the user.
    explicit TreeCommand(QString text) : m_text(std::move(text)) {}
    virtual ~TreeCommand() = default;
    TreeCommand(const TreeCommand &) = delete;
    TreeCommand &operator=(const TreeCommand &) = delete;

    const QString &text() const { return m_text; }
    // The trees the command changes (the executing tree first).
    virtual std::vector<NodeTree *> trees() const = 0;
    // Does the command; returns false when it changed nothing. A refusal throws
    // CommandError after putting back whatever the command had already changed.
    virtual bool redo() = 0;
    // Puts every tree back as it was before redo().
    virtual void undo() = 0;

protected:
    static void insertNode(NodeTree &tree, TreeNode *parent, int row, std::unique_ptr<TreeNode> node)
    { tree.insertNode(parent, row, std::move(node)); }
    static std::unique_ptr<TreeNode> takeNode(NodeTree &tree, TreeNode *node) { return tree.takeNode(node); }
    static bool moveNode(NodeTree &tree, TreeNode *node, TreeNode *newParent, int beforeRow)
    { return tree.moveNode(node, newParent, beforeRow); }
    static std::unique_ptr<NodePayload> replacePayload(NodeTree &tree, TreeNode *node,
                                                       std::unique_ptr<NodePayload> payload)
    { return tree.replacePayload(node, std::move(payload)); }

private:
    QString m_text;
};
