#include "notebooks/nodetree.h"

#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

namespace {

QHash<quint64, NodeTree *> &registry()
{
    static QHash<quint64, NodeTree *> trees;
    return trees;
}

quint64 nextTreeId()
{
    static quint64 counter = 0;
    return ++counter;
}

// What a visit asks of the walk that follows.
enum class Walk { Continue, SkipChildren, Stop };

// Visits the subtree under start (start itself excluded) in tree order without recursion.
// f returns a Walk, or a bool: true to go on, false to stop.
template<typename F>
void walk(TreeNode *start, F &&f)
{
    std::vector<std::pair<TreeNode *, int>> stack{{start, 0}};
    while (!stack.empty()) {
        auto &[node, next] = stack.back();
        if (next >= node->childCount()) {
            stack.pop_back();
            continue;
        }
        TreeNode *child = node->child(next++);
        Walk step;
        if constexpr (std::is_same_v<decltype(f(child)), Walk>)
            step = f(child);
        else
            step = f(child) ? Walk::Continue : Walk::Stop;
        if (step == Walk::Stop)
            return;
        if (step == Walk::Continue && child->childCount() > 0)
            stack.push_back({child, 0});
    }
}

} // namespace

NodeTree::NodeTree(NotebookKind kind, const QString &name, int dropGroup, QObject *parent)
    : QObject(parent), m_kind(kind), m_dropGroup(dropGroup), m_id(nextTreeId()),
      m_root(std::make_unique<TreeNode>(nullptr))
{
    setObjectName(name);
    registry().insert(m_id, this);
}

NodeTree::~NodeTree()
{
    registry().remove(m_id);
}

NodeTree *NodeTree::byId(quint64 id)
{
    return registry().value(id, nullptr);
}

quint64 NodeTree::sessionToken()
{
    static const quint64 token = QRandomGenerator::system()->generate64() | 1u;
    return token;
}

void NodeTree::forEachTree(const std::function<void(NodeTree &)> &f)
{
    const auto trees = registry().values();
    for (NodeTree *tree : trees)
        f(*tree);
}

bool NodeTree::acceptsDropsFrom(const NodeTree &source) const
{
    return &source == this || (m_dropGroup != 0 && m_dropGroup == source.m_dropGroup);
}

bool NodeTree::contains(const TreeNode *node) const
{
    if (!node)
        return false;
    const TreeNode *top = node;
    while (top->parent())
        top = top->parent();
    return top == m_root.get() && node != m_root.get();
}

std::unique_ptr<TreeNode> NodeTree::newNode() const
{
    return std::make_unique<TreeNode>(makePayload(m_kind));
}

std::vector<TreeNode *> NodeTree::allNodes() const
{
    std::vector<TreeNode *> nodes;
    walk(m_root.get(), [&](TreeNode *node) {
        nodes.push_back(node);
        return true;
    });
    return nodes;
}

int NodeTree::nodeCount() const
{
    int count = 0;
    walk(m_root.get(), [&](TreeNode *) {
        ++count;
        return true;
    });
    return count;
}

void NodeTree::setFocusedNode(TreeNode *node)
{
    m_focused = contains(node) ? node : nullptr;
}

std::vector<TreeNode *> NodeTree::selectedNodes() const
{
    std::vector<TreeNode *> nodes;
    walk(m_root.get(), [&](TreeNode *node) {
        if (node->isSelected())
            nodes.push_back(node);
        return true;
    });
    return nodes;
}

TreeNode *NodeTree::firstSelected() const
{
    TreeNode *first = nullptr;
    walk(m_root.get(), [&](TreeNode *node) {
        if (node->isSelected())
            first = node;
        return !first;
    });
    return first;
}

std::vector<TreeNode *> NodeTree::selectedTopmost() const
{
    // Walking in tree order, a selected node's subtree is skipped as a whole.
    std::vector<TreeNode *> nodes;
    walk(m_root.get(), [&](TreeNode *node) {
        if (!node->isSelected())
            return Walk::Continue;
        nodes.push_back(node);
        return Walk::SkipChildren;
    });
    return nodes;
}

void NodeTree::setSelected(TreeNode *node, bool selected)
{
    if (node)
        node->setState(NodeState::Selected, selected);
}

void NodeTree::clearSelection()
{
    walk(m_root.get(), [](TreeNode *node) {
        node->setState(NodeState::Selected, false);
        return true;
    });
}

void NodeTree::setExpanded(TreeNode *node, bool expanded)
{
    if (node)
        node->setState(NodeState::Expanded, expanded);
}

CommandResult NodeTree::execute(std::unique_ptr<TreeCommand> command)
{
    std::vector<NodeTree *> touched = command->trees();
    if (std::find(touched.begin(), touched.end(), this) == touched.end())
        touched.insert(touched.begin(), this);
    for (NodeTree *tree : touched)
        ++tree->m_changing;
    const CommandResult result = command->redo();
    for (NodeTree *tree : touched)
        --tree->m_changing;
    for (NodeTree *tree : touched)
        emit tree->statesChanged();
    return result;
}

void NodeTree::replaceContent(std::vector<std::unique_ptr<TreeNode>> topLevel)
{
    ++m_changing;
    emit aboutToReset();
    m_focused = nullptr;
    auto fresh = std::make_unique<TreeNode>(nullptr);
    for (auto &node : topLevel)
        fresh->insertChild(fresh->childCount(), std::move(node));
    std::swap(m_root, fresh);
    fresh.reset(); // the old content goes while the model is between its reset signals
    emit resetDone();
    --m_changing;
    emit statesChanged();
}

void NodeTree::insertNode(TreeNode *parent, int row, std::unique_ptr<TreeNode> node)
{
    if (!parent)
        parent = m_root.get();
    row = qBound(0, row, parent->childCount());
    emit nodesAboutToBeInserted(parent, row, row);
    parent->insertChild(row, std::move(node));
    emit nodesInserted();
}

void NodeTree::forgetFocusInside(const TreeNode *node)
{
    if (m_focused && (m_focused == node || m_focused->hasAncestor(node)))
        m_focused = nullptr;
}

std::unique_ptr<TreeNode> NodeTree::takeNode(TreeNode *node)
{
    TreeNode *parent = node->parent();
    const int row = node->row();
    forgetFocusInside(node);
    emit nodesAboutToBeRemoved(parent, row, row);
    std::unique_ptr<TreeNode> taken = parent->takeChild(row);
    emit nodesRemoved();
    return taken;
}

bool NodeTree::moveNode(TreeNode *node, TreeNode *newParent, int beforeRow)
{
    if (!newParent)
        newParent = m_root.get();
    TreeNode *oldParent = node->parent();
    const int row = node->row();
    beforeRow = qBound(0, beforeRow, newParent->childCount());
    if (oldParent == newParent && (beforeRow == row || beforeRow == row + 1))
        return false;
    emit nodeAboutToBeMoved(oldParent, row, newParent, beforeRow);
    std::unique_ptr<TreeNode> taken = oldParent->takeChild(row);
    const int insertAt = (oldParent == newParent && beforeRow > row) ? beforeRow - 1 : beforeRow;
    newParent->insertChild(insertAt, std::move(taken));
    emit nodeMoved();
    return true;
}

void NodeTree::replacePayload(TreeNode *node, std::unique_ptr<NodePayload> payload)
{
    node->setPayload(std::move(payload));
    emit payloadChanged(node);
}
