#pragma once

#include "notebooks/nodetree.h"

#include <Qt>

class QMimeData;
class SystemClipboard;

// The node commands every notebook tree offers. Each change runs as one command through
// NodeTree::execute and becomes one step of that tree's history. A command that refuses
// throws CommandError (common/vexerror.h) with the message for the user and changes
// nothing; only a drop stopped halfway keeps what it did before (see dropNodes).

// Where dropped or pasted nodes land relative to the target node.
enum class AttachMode {
    InsertBefore, // as siblings directly before the target; no target: first top-level nodes
    AddChild,     // as the target's last children; no target: last top-level nodes
    InsertAfter,  // as siblings directly after the target; no target: last top-level nodes
};

enum class DropEffect { Copy, Move, Link };

// Creates a node with an empty payload (or the given one, of the tree's kind) and returns it,
// as one step of the tree's history. Mode 0: last top-level node;
// 1: directly before the focused node; 2: directly after it; 3: its last child. Without a
// focused node mode 1 makes the first top-level node, modes 2 and 3 the last one. Any
// other mode does nothing and returns nullptr.
TreeNode *AddNodeTo(NodeTree &tree, int mode, std::unique_ptr<NodePayload> payload = nullptr);

// Deletes every selected node with its subtree, without asking.
void DelNode(NodeTree &tree);

// Put the selected nodes (with their subtrees) on the clipboard as "Virtual Tree Data",
// marked as cut or as a copy. Nothing selected: the clipboard stays as it is. Neither is a
// step of the history: the tree does not change.
void CutNode(NodeTree &tree, SystemClipboard &clipboard);
void CopyNode(NodeTree &tree, SystemClipboard &clipboard);

// Adds what the clipboard holds as the last children of the focused node (or as the last
// top-level nodes). Nodes cut from this tree are moved; copied nodes, and nodes cut in
// another tree (then removed there), arrive as new nodes read from their chunks. Cut nodes
// are taken once: a paste that took them empties the clipboard. Nodes of another notebook
// kind, and cut nodes pasted into their own subtree, are refused and stay on the clipboard.
void PasteNode(NodeTree &tree, SystemClipboard &clipboard);

// PasteNode's work on given clipboard contents. cutConsumed tells the caller that cut
// nodes were taken, so the clipboard is to be emptied.
void pasteNodes(NodeTree &tree, const QMimeData *mime, bool *cutConsumed = nullptr);

// The effect of a drop by the keys held at that moment: none: move within one tree,
// copy between trees; Alt or Ctrl+Alt: link; Ctrl: copy; anything else: move.
DropEffect dropEffectFor(Qt::KeyboardModifiers modifiers, bool sameTree);

// Drops the selected nodes of source on target (a node of the target tree, or nullptr for
// the invisible root). Selected nodes whose ancestor is selected travel with it. Copy
// makes new nodes through the node chunk form; move and link relink the nodes themselves.
// A move into a node's own subtree stops the drop at that node: the nodes moved before it
// stay moved (one step of the history), the rest stay where they were, and CommandError
// with msgTargetInsideMoved() tells the user. A source the target does not accept drops
// from is ignored; one of another notebook kind is refused with msgOtherKind().
// A move between two trees is a step of the target's history only (see NodeTree).
void dropNodes(NodeTree &target, TreeNode *targetNode, AttachMode mode, NodeTree &source, DropEffect effect);

// Replaces a node's payload (a properties dialog confirmed). A payload of another kind, or
// one whose fields are all the same as the node's, changes nothing.
void setNodePayload(NodeTree &tree, TreeNode *node, std::unique_ptr<NodePayload> payload);

QString msgTargetInsideMoved();
QString msgOtherKind(NotebookKind from, NotebookKind into);
