#include "notebooks/treenode.h"

#include <cstdint>

static_assert(alignof(TreeNode) <= NodePool::Alignment);

namespace {

quint64 nextNodeId()
{
    // Everything runs on the user-interface thread; a plain counter is enough.
    static quint64 counter = 0;
    return ++counter;
}

// A hint to the processor that memory at `address` will be read soon; never faults.
inline void prefetch(const char *address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

} // namespace

TreeNode::TreeNode(std::unique_ptr<NodePayload> payload)
    : m_payload(std::move(payload)), m_id(nextNodeId())
{
}

TreeNode::~TreeNode()
{
    // NOTE: a deep chain would otherwise be freed by recursion as deep as the chain; the
    // levels still to free are kept in a list instead, so destruction uses a bounded stack.
    // Nodes go in tree order, the order a load lays them out in memory, each before its
    // children: freeing a large tree then reads memory front to back.
    if (m_children.empty())
        return;
    struct Level {
        Children nodes;
        size_t next;
    };
    std::vector<Level> levels;
    levels.push_back({std::move(m_children), 0});
    // Freeing reads every node, payload and list of children once, front to back through the
    // pool's slabs, a few hundred bytes a node. Asking for the memory a few KB ahead of the
    // node being freed keeps the reads from waiting on memory one after the other (about a third
    // less time for 100,000 nodes). `ahead` is how far the memory has been asked for; a node
    // outside the window (another slab, or a node made later) starts it again.
    // Addresses as numbers: the window reaches past the node, beyond what pointer arithmetic
    // may do.
    constexpr std::uintptr_t Distance = 2048;
    std::uintptr_t ahead = 0;
    while (!levels.empty()) {
        Level &level = levels.back();
        if (level.next == level.nodes.size()) {
            levels.pop_back();
            continue;
        }
        std::unique_ptr<TreeNode> node = std::move(level.nodes[level.next++]);
        const auto at = reinterpret_cast<std::uintptr_t>(node.get());
        if (ahead < at || ahead > at + 2 * Distance)
            ahead = at + Distance;
        for (; ahead < at + Distance + 512; ahead += 64)
            prefetch(reinterpret_cast<const char *>(ahead));
        Children children = std::move(node->m_children);
        node.reset();
        if (!children.empty())
            levels.push_back({std::move(children), 0});
    }
}

int TreeNode::row() const
{
    if (!m_parent)
        return 0;
    const auto &siblings = m_parent->m_children;
    // Most lookups ask about the same node again or about its neighbour; the hint makes
    // row() constant time for them even among thousands of siblings.
    if (m_rowHint >= 0 && size_t(m_rowHint) < siblings.size() && siblings[size_t(m_rowHint)].get() == this)
        return m_rowHint;
    // An insertion or removal nearby shifts the row by a little: look outwards from the hint.
    const qsizetype count = qsizetype(siblings.size());
    const qsizetype hint = qBound(qsizetype(0), qsizetype(m_rowHint), count - 1);
    for (qsizetype d = 0; d < count; ++d) {
        const qsizetype after = hint + d;
        const qsizetype before = hint - d;
        if (after >= count && before < 0)
            break;
        if (after < count && siblings[size_t(after)].get() == this) {
            m_rowHint = int(after);
            return m_rowHint;
        }
        if (before >= 0 && siblings[size_t(before)].get() == this) {
            m_rowHint = int(before);
            return m_rowHint;
        }
    }
    return -1;
}

bool TreeNode::hasAncestor(const TreeNode *ancestor) const
{
    for (const TreeNode *p = m_parent; p; p = p->m_parent) {
        if (p == ancestor)
            return true;
    }
    return false;
}

void TreeNode::insertChild(int row, std::unique_ptr<TreeNode> child)
{
    child->m_parent = this;
    child->m_rowHint = row;
    m_children.insert(m_children.begin() + row, std::move(child));
    m_states |= NodeState::HasChildren;
}

std::unique_ptr<TreeNode> TreeNode::takeChild(int row)
{
    std::unique_ptr<TreeNode> child = std::move(m_children[size_t(row)]);
    m_children.erase(m_children.begin() + row);
    child->m_parent = nullptr;
    if (m_children.empty())
        m_states &= quint16(~NodeState::HasChildren);
    return child;
}
