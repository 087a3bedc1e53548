#pragma once

#include "notebooks/nodepayload.h"
#include "notebooks/treenode.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TreeCommand;

// What a node command reports back: failure messages are for a message box.
struct CommandResult
{
    bool ok = true;
    QString message;

    static CommandResult failure(const QString &message) { return {false, message}; }
};

// One notebook tree: an ordered forest under an invisible root, the focused node, and the
// selection and expansion kept in each node's state flags (so they survive a save).
//
// Every change of the forest's shape or of a payload goes through execute(), one command
// at a time; that is the one place an undo stack can be attached. Loading a file replaces
// the whole content and is not a command. Signals let a Qt model follow each change.
class NodeTree : public QObject
{
    Q_OBJECT

public:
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

    // Runs a node command. Views refresh selection, expansion and focus afterwards. The tree
    // takes the command, so a caller reads what it needs from it before the call.
    CommandResult execute(std::unique_ptr<TreeCommand> command);
    // True while a command or a load is changing the tree; views ignore their own
    // selection signals meanwhile.
    bool isChanging() const { return m_changing > 0; }

    // Replaces the whole content (a load). Nothing is focused afterwards.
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
    void replacePayload(TreeNode *node, std::unique_ptr<NodePayload> payload);
    void forgetFocusInside(const TreeNode *node);

    NotebookKind m_kind;
    int m_dropGroup;
    quint64 m_id;
    std::unique_ptr<TreeNode> m_root;
    TreeNode *m_focused = nullptr;
    int m_changing = 0;
};

// A node command: one user edit of one or more trees. Commands change trees only through
// the protected primitives below, which keep every view informed.
class TreeCommand
{
public:
    virtual ~TreeCommand() = default;
    // The trees the command changes (the executing tree first).
    virtual std::vector<NodeTree *> trees() const = 0;
    virtual CommandResult redo() = 0;

protected:
    static void insertNode(NodeTree &tree, TreeNode *parent, int row, std::unique_ptr<TreeNode> node)
    { tree.insertNode(parent, row, std::move(node)); }
    static std::unique_ptr<TreeNode> takeNode(NodeTree &tree, TreeNode *node) { return tree.takeNode(node); }
    static bool moveNode(NodeTree &tree, TreeNode *node, TreeNode *newParent, int beforeRow)
    { return tree.moveNode(node, newParent, beforeRow); }
    static void replacePayload(NodeTree &tree, TreeNode *node, std::unique_ptr<NodePayload> payload)
    { tree.replacePayload(node, std::move(payload)); }
};
