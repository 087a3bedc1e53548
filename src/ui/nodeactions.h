#pragma once

#include <QString>

#include <array>
#include <functional>

class NodeTree;
class Prompter;
class TreeNode;
class TreeView;
class QAction;
class QMenu;
class QObject;
class SystemClipboard;

// The eight items every notebook's menu starts with: four that add a node and open its dialog
// (a new root node, a child of the focused node, one before it, one after it), then Cut, Copy,
// Paste and Delete on the selected nodes, through the tree's command path.
struct NodeActions
{
    QAction *newRoot = nullptr;
    QAction *newChild = nullptr;
    QAction *insertBefore = nullptr;
    QAction *insertAfter = nullptr;
    QAction *cut = nullptr;
    QAction *copy = nullptr;
    QAction *paste = nullptr;
    QAction *del = nullptr;

    // The two groups, with a separator between them.
    void addTo(QMenu *menu) const;
};

struct NodeActionName
{
    const char *objectName;
    QString caption;
};

// names: the eight items' object names and captions, in the order of NodeActions. tree() is
// the notebook's tree; edit(node) opens a node's dialog, for a node just added and whenever the
// view asks for one (view may be null); without a clipboard, Cut, Copy and Paste do nothing.
NodeActions makeNodeActions(QObject *owner, const std::array<NodeActionName, 8> &names,
                            std::function<NodeTree &()> tree, SystemClipboard *clipboard,
                            Prompter &prompter, std::function<void(TreeNode *)> edit,
                            TreeView *view);
