#include "notebooks/nodecommands.h"

#include "common/vexerror.h"
#include "notebooks/notebookkind.h"
#include "notebooks/payloadio.h"
#include "notebooks/treeclipboarddata.h"
#include "notebooks/treefilereader.h"
#include "notebooks/treefilewriter.h"
#include "platform/systemclipboard.h"

#include <QCoreApplication>
#include <QHash>
#include <QMimeData>
#include <QSet>

namespace {

struct Place {
    TreeNode *parent;
    int row;
};

// Where the next of several nodes goes: the first one by the attach mode, every further
// one directly after the one placed before it, so that the nodes keep their order.
Place nextPlace(NodeTree &tree, TreeNode *target, AttachMode mode, const TreeNode *previous)
{
    if (previous)
        return {previous->parent(), previous->row() + 1};
    if (!target)
        return {tree.root(), mode == AttachMode::InsertBefore ? 0 : tree.topCount()};
    switch (mode) {
    case AttachMode::InsertBefore: return {target->parent(), target->row()};
    case AttachMode::InsertAfter: return {target->parent(), target->row() + 1};
    case AttachMode::AddChild: return {target, target->childCount()};
    }
    return {tree.root(), tree.topCount()};
}

// Where a node was before a command took or moved it.
struct Origin {
    TreeNode *node;
    TreeNode *parent;
    int row;
};

Origin originOf(TreeNode *node)
{
    return {node, node->parent(), node->row()};
}

QString tr(const char *text)
{
    return QCoreApplication::translate("Notebooks", text);
}

// The new node exists from the command's construction on, so the caller can take its
// address before handing the command to NodeTree::execute, which may free the command.
class AddNodeCommand final : public TreeCommand
{
public:
    AddNodeCommand(NodeTree &tree, TreeNode *parent, int row, std::unique_ptr<NodePayload> payload)
        : TreeCommand(tr("Add Node")), m_tree(tree), m_parent(parent), m_row(row), m_node(tree.newNode()),
          m_created(m_node.get())
    {
        if (payload)
            m_node->setPayload(std::move(payload));
    }
    std::vector<NodeTree *> trees() const override { return {&m_tree}; }
    bool redo() override
    {
        insertNode(m_tree, m_parent, m_row, std::move(m_node));
        return true;
    }
    void undo() override { m_node = takeNode(m_tree, m_created); }
    // The node the command adds; it stays valid while the node is in the tree.
    TreeNode *node() const { return m_created; }

private:
    NodeTree &m_tree;
    TreeNode *m_parent;
    int m_row;
    std::unique_ptr<TreeNode> m_node; // while the node is not in the tree
    TreeNode *m_created;
};

// The deleted subtrees stay with the command, so undo puts back the very nodes.
class DeleteNodesCommand final : public TreeCommand
{
public:
    // nodes: none of them inside another one's subtree.
    DeleteNodesCommand(NodeTree &tree, std::vector<TreeNode *> nodes)
        : TreeCommand(tr("Delete Nodes")), m_tree(tree), m_nodes(std::move(nodes))
    {
    }
    std::vector<NodeTree *> trees() const override { return {&m_tree}; }
    bool redo() override
    {
        m_origins.clear();
        for (TreeNode *node : m_nodes) {
            m_origins.push_back(originOf(node));
            m_taken.push_back(takeNode(m_tree, node));
        }
        return !m_nodes.empty();
    }
    void undo() override
    {
        // Backwards, so each row counts the siblings it had when the node was taken.
        for (size_t i = m_taken.size(); i-- > 0;)
            insertNode(m_tree, m_origins[i].parent, m_origins[i].row, std::move(m_taken[i]));
        m_taken.clear();
        if (!m_nodes.empty())
            m_tree.setFocusedNode(m_nodes.front());
    }

private:
    NodeTree &m_tree;
    std::vector<TreeNode *> m_nodes;
    std::vector<Origin> m_origins;
    std::vector<std::unique_ptr<TreeNode>> m_taken; // while the command is done
};

// New nodes (copies) land at the target; nodes cut in another tree are then removed there.
class InsertNodesCommand final : public TreeCommand
{
public:
    InsertNodesCommand(const QString &text, NodeTree &tree, TreeNode *target, AttachMode mode,
                       std::vector<std::unique_ptr<TreeNode>> nodes, NodeTree *cutFrom = nullptr,
                       std::vector<TreeNode *> cutNodes = {})
        : TreeCommand(text), m_tree(tree), m_target(target), m_mode(mode), m_nodes(std::move(nodes)),
          m_cutFrom(cutFrom), m_cutNodes(std::move(cutNodes))
    {
    }
    std::vector<NodeTree *> trees() const override
    {
        if (m_cutFrom && m_cutFrom != &m_tree)
            return {&m_tree, m_cutFrom};
        return {&m_tree};
    }
    bool redo() override
    {
        if (m_places.empty()) {
            // The first run places the nodes by target and mode; a redo uses the same places.
            const TreeNode *previous = nullptr;
            for (auto &node : m_nodes) {
                const Place place = nextPlace(m_tree, m_target, m_mode, previous);
                m_places.push_back(place);
                m_inserted.push_back(node.get());
                previous = node.get();
                insertNode(m_tree, place.parent, place.row, std::move(node));
            }
        } else {
            for (size_t i = 0; i < m_nodes.size(); ++i)
                insertNode(m_tree, m_places[i].parent, m_places[i].row, std::move(m_nodes[i]));
        }
        m_cutOrigins.clear();
        if (m_cutFrom) {
            for (TreeNode *node : m_cutNodes) {
                m_cutOrigins.push_back(originOf(node));
                m_cutTaken.push_back(takeNode(*m_cutFrom, node));
            }
        }
        return !m_inserted.empty() || !m_cutTaken.empty();
    }
    void undo() override
    {
        for (size_t i = m_cutTaken.size(); i-- > 0;)
            insertNode(*m_cutFrom, m_cutOrigins[i].parent, m_cutOrigins[i].row, std::move(m_cutTaken[i]));
        m_cutTaken.clear();
        for (size_t i = m_inserted.size(); i-- > 0;)
            m_nodes[i] = takeNode(m_tree, m_inserted[i]);
    }

private:
    NodeTree &m_tree;
    TreeNode *m_target;
    AttachMode m_mode;
    std::vector<std::unique_ptr<TreeNode>> m_nodes; // while they are not in the tree
    std::vector<TreeNode *> m_inserted;
    std::vector<Place> m_places;
    NodeTree *m_cutFrom;
    std::vector<TreeNode *> m_cutNodes;
    std::vector<Origin> m_cutOrigins;
    std::vector<std::unique_ptr<TreeNode>> m_cutTaken; // while the command is done
};

// Relinks nodes of source (which may be the target tree itself) at the target.
//
// A node that would land in its own subtree stops the move there. Without a refusal
// pointer the nodes moved before it go back and the command throws: it changed nothing.
// With one, the nodes moved before it stay where they went (a drop), the command is one
// step for all of them, and *refusal receives the message for the user; a redo stops at the
// same node again.
class MoveNodesCommand final : public TreeCommand
{
public:
    MoveNodesCommand(const QString &text, NodeTree &tree, TreeNode *target, AttachMode mode, NodeTree &source,
                     std::vector<TreeNode *> nodes, QString *refusal = nullptr)
        : TreeCommand(text), m_tree(tree), m_target(target), m_mode(mode), m_source(source), m_nodes(std::move(nodes)),
          m_keepMoved(refusal != nullptr), m_refusal(refusal)
    {
    }
    std::vector<NodeTree *> trees() const override
    {
        if (&m_source != &m_tree)
            return {&m_tree, &m_source};
        return {&m_tree};
    }
    bool redo() override
    {
        m_moves.clear();
        const TreeNode *previous = nullptr;
        for (TreeNode *node : m_nodes) {
            if (m_target && (m_target == node ? m_mode == AttachMode::AddChild : m_target->hasAncestor(node))) {
                if (m_keepMoved) {
                    // The nodes before this one stay moved; the rest stay where they are.
                    if (m_refusal)
                        *m_refusal = msgTargetInsideMoved();
                    break;
                }
                // The nodes moved before this one go back: a refused command changes nothing.
                undo();
                throw CommandError(msgTargetInsideMoved());
            }
            if (node == m_target && !previous) {
                // Before or after itself: it stays, and the others line up after it.
                previous = node;
                continue;
            }
            const Place place = nextPlace(m_tree, m_target, m_mode, previous);
            const Origin origin = originOf(node);
            bool moved = true;
            if (&m_source == &m_tree)
                moved = moveNode(m_tree, node, place.parent, place.row);
            else
                insertNode(m_tree, place.parent, place.row, takeNode(m_source, node));
            if (moved)
                m_moves.push_back(origin);
            previous = node;
        }
        m_refusal = nullptr; // the caller's text is gone once the first run is over
        return !m_moves.empty();
    }
    void undo() override
    {
        for (auto move = m_moves.rbegin(); move != m_moves.rend(); ++move) {
            TreeNode *node = move->node;
            if (&m_source == &m_tree) {
                // moveNode counts beforeRow with the node still among its old siblings.
                const bool later = node->parent() == move->parent && move->row > node->row();
                moveNode(m_tree, node, move->parent, later ? move->row + 1 : move->row);
            } else {
                insertNode(m_source, move->parent, move->row, takeNode(m_tree, node));
            }
        }
        m_moves.clear();
    }

private:
    NodeTree &m_tree;
    TreeNode *m_target;
    AttachMode m_mode;
    NodeTree &m_source;
    std::vector<TreeNode *> m_nodes;
    std::vector<Origin> m_moves; // in the order the nodes moved
    bool m_keepMoved;            // a refusal keeps the nodes moved before it
    QString *m_refusal;          // the caller's, during the first run only
};

// Holds the payload that is not in the node: the new one until redo, the old one after.
class ReplacePayloadCommand final : public TreeCommand
{
public:
    ReplacePayloadCommand(NodeTree &tree, TreeNode *node, std::unique_ptr<NodePayload> payload)
        : TreeCommand(tr("Edit Node")), m_tree(tree), m_node(node), m_payload(std::move(payload))
    {
    }
    std::vector<NodeTree *> trees() const override { return {&m_tree}; }
    bool redo() override
    {
        m_payload = replacePayload(m_tree, m_node, std::move(m_payload));
        return true;
    }
    void undo() override { m_payload = replacePayload(m_tree, m_node, std::move(m_payload)); }

private:
    NodeTree &m_tree;
    TreeNode *m_node;
    std::unique_ptr<NodePayload> m_payload;
};

QByteArray fieldsOf(const NodePayload &payload)
{
    QByteArray bytes;
    PayloadWriter out(bytes);
    payload.write(out);
    return bytes;
}

// Leaves out every node that lies inside another listed node's subtree, and repeats.
std::vector<TreeNode *> withoutNested(const std::vector<TreeNode *> &nodes)
{
    const QSet<const TreeNode *> listed(nodes.begin(), nodes.end());
    QSet<const TreeNode *> taken;
    std::vector<TreeNode *> result;
    for (TreeNode *node : nodes) {
        bool nested = false;
        for (const TreeNode *p = node->parent(); p && !nested; p = p->parent())
            nested = listed.contains(p);
        if (!nested && !taken.contains(node)) {
            taken.insert(node);
            result.push_back(node);
        }
    }
    return result;
}

std::vector<TreeNode *> findNodes(const NodeTree &tree, const std::vector<quint64> &ids)
{
    std::vector<TreeNode *> nodes;
    // One walk for all ids: a cut of many nodes from a large tree stays linear.
    QHash<quint64, TreeNode *> byId;
    for (TreeNode *node : tree.allNodes())
        byId.insert(node->id(), node);
    for (quint64 id : ids) {
        if (TreeNode *node = byId.value(id, nullptr))
            nodes.push_back(node);
    }
    return withoutNested(nodes);
}

void clearCutMarks()
{
    NodeTree::forEachTree([](NodeTree &tree) {
        for (TreeNode *node : tree.allNodes())
            node->setState(NodeState::CutOrCopy, false);
    });
}

void putOnClipboard(NodeTree &tree, SystemClipboard &clipboard, bool cut)
{
    const std::vector<TreeNode *> nodes = tree.selectedTopmost();
    if (nodes.empty())
        return;
    clearCutMarks();
    if (cut) {
        for (TreeNode *node : nodes)
            node->setState(NodeState::CutOrCopy, true);
    }
    clipboard.setMimeData(TreeClipboardData::createMimeData(tree, nodes, cut));
}

} // namespace

QString msgTargetInsideMoved()
{
    return QCoreApplication::translate("Notebooks", "Target node cannot be a child node of the node to be moved.");
}

QString msgOtherKind(NotebookKind from, NotebookKind into)
{
    return QCoreApplication::translate("Notebooks", "These nodes come from the %1 notebook and cannot be put into the %2 notebook.")
        .arg(NotebookKindInfo::of(from).displayName(), NotebookKindInfo::of(into).displayName());
}

TreeNode *AddNodeTo(NodeTree &tree, int mode, std::unique_ptr<NodePayload> payload)
{
    TreeNode *focused = tree.focusedNode();
    Place place{tree.root(), tree.topCount()};
    switch (mode) {
    case 0:
        break;
    case 1:
        if (focused)
            place = {focused->parent(), focused->row()};
        else
            place = {tree.root(), 0};
        break;
    case 2:
        if (focused)
            place = {focused->parent(), focused->row() + 1};
        break;
    case 3:
        if (focused)
            place = {focused, focused->childCount()};
        break;
    default:
        return nullptr;
    }
    auto command = std::make_unique<AddNodeCommand>(tree, place.parent, place.row, std::move(payload));
    // Read before execute takes the command: nothing may touch it afterwards.
    TreeNode *created = command->node();
    tree.execute(std::move(command));
    return created;
}

void DelNode(NodeTree &tree)
{
    std::vector<TreeNode *> nodes = tree.selectedTopmost();
    if (nodes.empty())
        return;
    tree.execute(std::make_unique<DeleteNodesCommand>(tree, std::move(nodes)));
}

void CutNode(NodeTree &tree, SystemClipboard &clipboard)
{
    putOnClipboard(tree, clipboard, true);
}

void CopyNode(NodeTree &tree, SystemClipboard &clipboard)
{
    putOnClipboard(tree, clipboard, false);
}

void PasteNode(NodeTree &tree, SystemClipboard &clipboard)
{
    bool cutConsumed = false;
    pasteNodes(tree, clipboard.mimeData(), &cutConsumed);
    if (cutConsumed) {
        // Cut nodes are taken once; the next paste finds nothing.
        clipboard.clear();
        clearCutMarks();
    }
}

void pasteNodes(NodeTree &tree, const QMimeData *mime, bool *cutConsumed)
{
    if (cutConsumed)
        *cutConsumed = false;
    if (!TreeClipboardData::hasTreeData(mime))
        return;
    const QByteArray bytes = mime->data(TreeClipboardData::mimeType());
    const auto contents = TreeClipboardData::decode(bytes);
    if (!contents)
        return;
    if (contents->kind != tree.kind())
        throw CommandError(msgOtherKind(contents->kind, tree.kind()));

    TreeNode *target = tree.focusedNode();
    NodeTree *source = nullptr;
    if (contents->cut && contents->session == NodeTree::sessionToken())
        source = NodeTree::byId(contents->treeId);

    if (source == &tree) {
        std::vector<TreeNode *> nodes = findNodes(tree, contents->nodeIds);
        if (!nodes.empty()) {
            tree.execute(std::make_unique<MoveNodesCommand>(tr("Paste Nodes"), tree, target, AttachMode::AddChild,
                                                            tree, std::move(nodes)));
        }
        // Taken, or gone from the tree since the cut: either way nothing is left to paste.
        if (cutConsumed)
            *cutConsumed = true;
        return;
    }

    TreeFileReader::Result read =
        TreeFileReader::readNodeChunks(contents->chunks, tree.kind(), quint32(contents->nodeIds.size()));
    if (!read.ok())
        throw CommandError(read.error);
    std::vector<TreeNode *> cutNodes;
    if (source)
        cutNodes = findNodes(*source, contents->nodeIds);
    tree.execute(std::make_unique<InsertNodesCommand>(tr("Paste Nodes"), tree, target, AttachMode::AddChild,
                                                      std::move(read.nodes), source, std::move(cutNodes)));
    if (source && cutConsumed)
        *cutConsumed = true;
}

DropEffect dropEffectFor(Qt::KeyboardModifiers modifiers, bool sameTree)
{
    const Qt::KeyboardModifiers keys =
        modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    if (keys == Qt::NoModifier)
        return sameTree ? DropEffect::Move : DropEffect::Copy;
    if (keys == Qt::AltModifier || keys == (Qt::ControlModifier | Qt::AltModifier))
        return DropEffect::Link;
    if (keys == Qt::ControlModifier)
        return DropEffect::Copy;
    return DropEffect::Move;
}

void dropNodes(NodeTree &target, TreeNode *targetNode, AttachMode mode, NodeTree &source, DropEffect effect)
{
    if (source.kind() != target.kind())
        throw CommandError(msgOtherKind(source.kind(), target.kind()));
    if (!target.acceptsDropsFrom(source))
        return;
    if (targetNode && !target.contains(targetNode))
        return;
    std::vector<TreeNode *> nodes = source.selectedTopmost();
    if (nodes.empty())
        return;

    if (effect == DropEffect::Copy) {
        // Copies travel in node chunk form, so each payload is cloned by the notebook's
        // own writer and reader, and a node may be copied into its own subtree.
        const QByteArray chunks = TreeFileWriter::writeNodeChunks({nodes.begin(), nodes.end()});
        TreeFileReader::Result read = TreeFileReader::readNodeChunks(chunks, target.kind(), quint32(nodes.size()));
        if (!read.ok())
            throw CommandError(read.error);
        target.execute(std::make_unique<InsertNodesCommand>(tr("Copy Nodes"), target, targetNode, mode,
                                                            std::move(read.nodes)));
        return;
    }
    // A node that cannot go into its own subtree ends the drop there; the nodes moved before
    // it stay moved, as one step of the history, and the user is told why the rest did not.
    QString refusal;
    target.execute(std::make_unique<MoveNodesCommand>(tr("Move Nodes"), target, targetNode, mode, source,
                                                      std::move(nodes), &refusal));
    if (!refusal.isEmpty())
        throw CommandError(refusal);
}

void setNodePayload(NodeTree &tree, TreeNode *node, std::unique_ptr<NodePayload> payload)
{
    if (!tree.contains(node) || !payload || payload->kind() != tree.kind())
        return;
    if (node->payload() && fieldsOf(*node->payload()) == fieldsOf(*payload))
        return;
    tree.execute(std::make_unique<ReplacePayloadCommand>(tree, node, std::move(payload)));
}
