#pragma once

#include "notebooks/nodetree.h"

#include <Qt>

class QMimeData;

// The node commands every notebook tree offers. Each change runs as one command through
// NodeTree::execute. Messages for the user come back in the CommandResult.

// Where dropped or pasted nodes land relative to the target node.
enum class AttachMode {
    InsertBefore, // as siblings directly before the target; no target: first top-level nodes
    AddChild,     // as the target's last children; no target: last top-level nodes
    InsertAfter,  // as siblings directly after the target; no target: last top-level nodes
};

enum class DropEffect { Copy, Move, Link };

// Creates a node with an empty payload and returns it. Mode 0: last top-level node;
// 1: directly before the focused node; 2: directly after it; 3: its last child. Without a
// focused node mode 1 makes the first top-level node, modes 2 and 3 the last one. Any
// other mode does nothing and returns nullptr.
TreeNode *AddNodeTo(NodeTree &tree, int mode);

// Deletes every selected node with its subtree, without asking.
void DelNode(NodeTree &tree);

// Put the selected nodes (with their subtrees) on the system clipboard as "Virtual Tree
// Data", marked as cut or as a copy. Nothing selected: the clipboard stays as it is.
void CutNode(NodeTree &tree);
void CopyNode(NodeTree &tree);

// Adds what the system clipboard holds as the last children of the focused node (or as
// the last top-level nodes). Nodes cut from this tree are moved; copied nodes, and nodes
// cut in another tree (then removed there), arrive as new nodes read from their chunks.
// Nodes of another notebook kind are refused with a message.
CommandResult PasteNode(NodeTree &tree);

// PasteNode's work on given clipboard contents. cutConsumed tells the caller that cut
// nodes were taken, so the clipboard is to be emptied.
CommandResult pasteNodes(NodeTree &tree, const QMimeData *mime, bool *cutConsumed = nullptr);

// The effect of a drop by the keys held at that moment: none: move within one tree,
// copy between trees; Alt or Ctrl+Alt: link; Ctrl: copy; anything else: move.
DropEffect dropEffectFor(Qt::KeyboardModifiers modifiers, bool sameTree);

// Drops the selected nodes of source on target (a node of the target tree, or nullptr for
// the invisible root). Selected nodes whose ancestor is selected travel with it. Copy
// makes new nodes through the node chunk form; move and link relink the nodes themselves.
// A move into a node's own subtree fails with msgTargetInsideMoved() and leaves the
// remaining nodes where they are. A source the target does not accept drops from is
// ignored; one of another notebook kind is refused with a message.
CommandResult dropNodes(NodeTree &target, TreeNode *targetNode, AttachMode mode,
                        NodeTree &source, DropEffect effect);

// Replaces a node's payload (a properties dialog confirmed).
CommandResult setNodePayload(NodeTree &tree, TreeNode *node, std::unique_ptr<NodePayload> payload);

QString msgTargetInsideMoved();
QString msgOtherKind(NotebookKind from, NotebookKind into);
