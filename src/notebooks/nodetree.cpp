#include "notebooks/nodetree.h"

#include "common/vexerror.h"

#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <functional>
#include <type_traits>
#include <utility>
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

// One step of a tree's history: it owns the command, and with it every node the command
// took out of a tree.
class TreeStep final : public QUndoCommand
{
public:
    explicit TreeStep(std::unique_ptr<TreeCommand> command)
        : QUndoCommand(command->text()), m_command(std::move(command)) {}

    const TreeCommand &command() const { return *m_command; }
    bool failed() const { return m_failed; }

    void redo() override
    {
        if (m_pushing) {
            // QUndoStack::push() calls redo(); the command has already run in execute().
            m_pushing = false;
            return;
        }
        // NOTE: nothing may throw through QUndoStack. A redo finds the tree as the first run
        // did, so it cannot be refused; should it be, the tree forgets its history.
        try {
            m_command->redo();
        } catch (const VexError &e) {
            m_failed = true;
            qWarning("Node command not redone: %s", qPrintable(e.message()));
        }
    }
    void undo() override { m_command->undo(); }

private:
    std::unique_ptr<TreeCommand> m_command;
    bool m_pushing = true;
    bool m_failed = false;
};

// The trees a command changes, the executing tree first and each once.
std::vector<NodeTree *> touchedBy(NodeTree &tree, const TreeCommand &command)
{
    std::vector<NodeTree *> touched{&tree};
    for (NodeTree *other : command.trees()) {
        if (std::find(touched.begin(), touched.end(), other) == touched.end())
            touched.push_back(other);
    }
    return touched;
}

} // namespace

NodeTree::NodeTree(NotebookKind kind, const QString &name, int dropGroup, QObject *parent)
    : QObject(parent), m_kind(kind), m_dropGroup(dropGroup), m_id(nextTreeId()),
      m_root(std::make_unique<TreeNode>(nullptr))
{
    setObjectName(name);
    // Deleted subtrees stay in the history for undo; the limit bounds what it keeps.
    m_history.setUndoLimit(HistoryLimit);
    registry().insert(m_id, this);
}

NodeTree::~NodeTree()
{
    // Steps of other trees that name this one would reach a tree that is gone.
    forgetHistoriesNaming({this});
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

void NodeTree::execute(std::unique_ptr<TreeCommand> command)
{
    const std::vector<NodeTree *> touched = touchedBy(*this, *command);
    for (NodeTree *tree : touched)
        ++tree->m_changing;
    bool changed = false;
    try {
        changed = command->redo();
    } catch (...) {
        // The command has put back what it changed; the views still re-read their state.
        for (NodeTree *tree : touched)
            --tree->m_changing;
        for (NodeTree *tree : touched)
            emit tree->statesChanged();
        throw;
    }
    if (changed) {
        forgetHistoriesNaming(touched);
        for (NodeTree *tree : touched) {
            if (tree != this)
                m_historyNames.insert(tree->id());
        }
        m_history.push(new TreeStep(std::move(command)));
    }
    for (NodeTree *tree : touched)
        --tree->m_changing;
    for (NodeTree *tree : touched)
        emit tree->statesChanged();
}

void NodeTree::undo()
{
    stepHistory(true);
}

void NodeTree::redo()
{
    stepHistory(false);
}

void NodeTree::stepHistory(bool back)
{
    if (back ? !m_history.canUndo() : !m_history.canRedo())
        return;
    const auto *step = static_cast<const TreeStep *>(m_history.command(back ? m_history.index() - 1 : m_history.index()));
    const std::vector<NodeTree *> touched = touchedBy(*this, step->command());
    for (NodeTree *tree : touched)
        ++tree->m_changing;
    if (back)
        m_history.undo();
    else
        m_history.redo();
    const bool failed = step->failed();
    forgetHistoriesNaming(touched);
    if (failed)
        clearHistory();
    for (NodeTree *tree : touched)
        --tree->m_changing;
    for (NodeTree *tree : touched)
        emit tree->statesChanged();
}

void NodeTree::clearHistory()
{
    m_history.clear();
    m_historyNames.clear();
}

void NodeTree::forgetHistoriesNaming(const std::vector<NodeTree *> &touched)
{
    QSet<quint64> ids;
    for (const NodeTree *tree : touched)
        ids.insert(tree->id());
    forEachTree([&](NodeTree &other) {
        if (&other == this)
            return;
        // A changed tree's own history may name nodes the change moved elsewhere.
        if (ids.contains(other.id()) || other.m_historyNames.intersects(ids))
            other.clearHistory();
    });
}

void NodeTree::replaceContent(std::vector<std::unique_ptr<TreeNode>> topLevel)
{
    // The steps name nodes of the old content.
    clearHistory();
    forgetHistoriesNaming({this});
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

std::unique_ptr<NodePayload> NodeTree::replacePayload(TreeNode *node, std::unique_ptr<NodePayload> payload)
{
    std::unique_ptr<NodePayload> old = std::exchange(node->m_payload, std::move(payload));
    emit payloadChanged(node);
    return old;
}
