#include "notebooks/nodecommands.h"

#include "notebooks/notebookkind.h"
#include "notebooks/treeclipboarddata.h"
#include "notebooks/treefilereader.h"
#include "notebooks/treefilewriter.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QHash>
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

// The new node exists from the command's construction on, so the caller can take its
// address before handing the command to NodeTree::execute, which may free the command.
class AddNodeCommand final : public TreeCommand
{
public:
    AddNodeCommand(NodeTree &tree, TreeNode *parent, int row)
        : m_tree(tree), m_parent(parent), m_row(row), m_node(tree.newNode()), m_created(m_node.get())
    {
    }
    std::vector<NodeTree *> trees() const override { return {&m_tree}; }
    CommandResult redo() override
    {
        if (m_node)
            insertNode(m_tree, m_parent, m_row, std::move(m_node));
        return {};
    }
    // The node the command adds; it stays valid while the node is in the tree.
    TreeNode *node() const { return m_created; }

private:
    NodeTree &m_tree;
    TreeNode *m_parent;
    int m_row;
    std::unique_ptr<TreeNode> m_node; // until redo hands it to the tree
    TreeNode *m_created;
};

class DeleteNodesCommand final : public TreeCommand
{
public:
    // nodes: none of them inside another one's subtree.
    DeleteNodesCommand(NodeTree &tree, std::vector<TreeNode *> nodes) : m_tree(tree), m_nodes(std::move(nodes)) {}
    std::vector<NodeTree *> trees() const override { return {&m_tree}; }
    CommandResult redo() override
    {
        for (TreeNode *node : m_nodes)
            takeNode(m_tree, node); // the taken subtree is freed here
        return {};
    }

private:
    NodeTree &m_tree;
    std::vector<TreeNode *> m_nodes;
};

// New nodes (copies) land at the target; nodes cut in another tree are then removed there.
class InsertNodesCommand final : public TreeCommand
{
public:
    InsertNodesCommand(NodeTree &tree, TreeNode *target, AttachMode mode,
                       std::vector<std::unique_ptr<TreeNode>> nodes,
                       NodeTree *cutFrom = nullptr, std::vector<TreeNode *> cutNodes = {})
        : m_tree(tree), m_target(target), m_mode(mode), m_nodes(std::move(nodes)),
          m_cutFrom(cutFrom), m_cutNodes(std::move(cutNodes))
    {
    }
    std::vector<NodeTree *> trees() const override
    {
        if (m_cutFrom && m_cutFrom != &m_tree)
            return {&m_tree, m_cutFrom};
        return {&m_tree};
    }
    CommandResult redo() override
    {
        const TreeNode *previous = nullptr;
        for (auto &node : m_nodes) {
            const Place place = nextPlace(m_tree, m_target, m_mode, previous);
            previous = node.get();
            insertNode(m_tree, place.parent, place.row, std::move(node));
        }
        m_nodes.clear();
        if (m_cutFrom) {
            for (TreeNode *node : m_cutNodes)
                takeNode(*m_cutFrom, node);
        }
        return {};
    }

private:
    NodeTree &m_tree;
    TreeNode *m_target;
    AttachMode m_mode;
    std::vector<std::unique_ptr<TreeNode>> m_nodes;
    NodeTree *m_cutFrom;
    std::vector<TreeNode *> m_cutNodes;
};

// Relinks nodes of source (which may be the target tree itself) at the target.
class MoveNodesCommand final : public TreeCommand
{
public:
    MoveNodesCommand(NodeTree &tree, TreeNode *target, AttachMode mode, NodeTree &source,
                     std::vector<TreeNode *> nodes)
        : m_tree(tree), m_target(target), m_mode(mode), m_source(source), m_nodes(std::move(nodes))
    {
    }
    std::vector<NodeTree *> trees() const override
    {
        if (&m_source != &m_tree)
            return {&m_tree, &m_source};
        return {&m_tree};
    }
    CommandResult redo() override
    {
        const TreeNode *previous = nullptr;
        for (TreeNode *node : m_nodes) {
            if (m_target && (m_target == node ? m_mode == AttachMode::AddChild : m_target->hasAncestor(node)))
                return CommandResult::failure(msgTargetInsideMoved());
            if (node == m_target && !previous) {
                // Before or after itself: it stays, and the others line up after it.
                previous = node;
                continue;
            }
            const Place place = nextPlace(m_tree, m_target, m_mode, previous);
            if (&m_source == &m_tree) {
                moveNode(m_tree, node, place.parent, place.row);
            } else {
                insertNode(m_tree, place.parent, place.row, takeNode(m_source, node));
            }
            previous = node;
        }
        return {};
    }

private:
    NodeTree &m_tree;
    TreeNode *m_target;
    AttachMode m_mode;
    NodeTree &m_source;
    std::vector<TreeNode *> m_nodes;
};

class ReplacePayloadCommand final : public TreeCommand
{
public:
    ReplacePayloadCommand(NodeTree &tree, TreeNode *node, std::unique_ptr<NodePayload> payload)
        : m_tree(tree), m_node(node), m_payload(std::move(payload))
    {
    }
    std::vector<NodeTree *> trees() const override { return {&m_tree}; }
    CommandResult redo() override
    {
        replacePayload(m_tree, m_node, std::move(m_payload));
        return {};
    }

private:
    NodeTree &m_tree;
    TreeNode *m_node;
    std::unique_ptr<NodePayload> m_payload;
};

QClipboard *systemClipboard()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard();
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

void putOnClipboard(NodeTree &tree, bool cut)
{
    const std::vector<TreeNode *> nodes = tree.selectedTopmost();
    QClipboard *clipboard = systemClipboard();
    if (nodes.empty() || !clipboard)
        return;
    clearCutMarks();
    if (cut) {
        for (TreeNode *node : nodes)
            node->setState(NodeState::CutOrCopy, true);
    }
    clipboard->setMimeData(TreeClipboardData::createMimeData(tree, nodes, cut));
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

TreeNode *AddNodeTo(NodeTree &tree, int mode)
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
    auto command = std::make_unique<AddNodeCommand>(tree, place.parent, place.row);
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

void CutNode(NodeTree &tree)
{
    putOnClipboard(tree, true);
}

void CopyNode(NodeTree &tree)
{
    putOnClipboard(tree, false);
}

CommandResult PasteNode(NodeTree &tree)
{
    QClipboard *clipboard = systemClipboard();
    if (!clipboard)
        return {};
    bool cutConsumed = false;
    const CommandResult result = pasteNodes(tree, clipboard->mimeData(), &cutConsumed);
    if (cutConsumed) {
        // Cut nodes are taken once; the next paste finds nothing.
        clipboard->clear();
        clearCutMarks();
    }
    return result;
}

CommandResult pasteNodes(NodeTree &tree, const QMimeData *mime, bool *cutConsumed)
{
    if (cutConsumed)
        *cutConsumed = false;
    if (!TreeClipboardData::hasTreeData(mime))
        return {};
    const QByteArray bytes = mime->data(TreeClipboardData::mimeType());
    const auto contents = TreeClipboardData::decode(bytes);
    if (!contents)
        return {};
    if (contents->kind != tree.kind())
        return CommandResult::failure(msgOtherKind(contents->kind, tree.kind()));

    TreeNode *target = tree.focusedNode();
    NodeTree *source = nullptr;
    if (contents->cut && contents->session == NodeTree::sessionToken())
        source = NodeTree::byId(contents->treeId);

    if (source == &tree) {
        std::vector<TreeNode *> nodes = findNodes(tree, contents->nodeIds);
        if (cutConsumed)
            *cutConsumed = true;
        if (nodes.empty())
            return {};
        return tree.execute(std::make_unique<MoveNodesCommand>(tree, target, AttachMode::AddChild, tree, std::move(nodes)));
    }

    TreeFileReader::Result read =
        TreeFileReader::readNodeChunks(contents->chunks, tree.kind(), quint32(contents->nodeIds.size()));
    if (!read.ok())
        return CommandResult::failure(read.error);
    std::vector<TreeNode *> cutNodes;
    if (source) {
        cutNodes = findNodes(*source, contents->nodeIds);
        if (cutConsumed)
            *cutConsumed = true;
    }
    return tree.execute(std::make_unique<InsertNodesCommand>(tree, target, AttachMode::AddChild, std::move(read.nodes),
                                                             source, std::move(cutNodes)));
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

CommandResult dropNodes(NodeTree &target, TreeNode *targetNode, AttachMode mode, NodeTree &source, DropEffect effect)
{
    if (source.kind() != target.kind())
        return CommandResult::failure(msgOtherKind(source.kind(), target.kind()));
    if (!target.acceptsDropsFrom(source))
        return {};
    if (targetNode && !target.contains(targetNode))
        return {};
    std::vector<TreeNode *> nodes = source.selectedTopmost();
    if (nodes.empty())
        return {};

    if (effect == DropEffect::Copy) {
        // Copies travel in node chunk form, so each payload is cloned by the notebook's
        // own writer and reader, and a node may be copied into its own subtree.
        const QByteArray chunks = TreeFileWriter::writeNodeChunks({nodes.begin(), nodes.end()});
        TreeFileReader::Result read = TreeFileReader::readNodeChunks(chunks, target.kind(), quint32(nodes.size()));
        if (!read.ok())
            return CommandResult::failure(read.error);
        return target.execute(std::make_unique<InsertNodesCommand>(target, targetNode, mode, std::move(read.nodes)));
    }
    return target.execute(std::make_unique<MoveNodesCommand>(target, targetNode, mode, source, std::move(nodes)));
}

CommandResult setNodePayload(NodeTree &tree, TreeNode *node, std::unique_ptr<NodePayload> payload)
{
    if (!tree.contains(node) || !payload || payload->kind() != tree.kind())
        return {};
    return tree.execute(std::make_unique<ReplacePayloadCommand>(tree, node, std::move(payload)));
}
