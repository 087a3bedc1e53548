#pragma once

#include "notebooks/nodepayload.h"
#include "notebooks/nodepool.h"

#include <QtGlobal>

#include <memory>
#include <vector>

// The 16-bit state flags a TreeFile keeps for every node.
namespace NodeState {
inline constexpr quint16 Initialized = 1u << 0;
inline constexpr quint16 Checking = 1u << 1;         // transient
inline constexpr quint16 CutOrCopy = 1u << 2;        // transient: on the tree clipboard
inline constexpr quint16 Disabled = 1u << 3;         // never set here, kept as read
inline constexpr quint16 Deleting = 1u << 4;         // transient
inline constexpr quint16 Expanded = 1u << 5;
inline constexpr quint16 HasChildren = 1u << 6;
inline constexpr quint16 Visible = 1u << 7;
inline constexpr quint16 Selected = 1u << 8;
inline constexpr quint16 InitialDataSet = 1u << 9;   // transient
inline constexpr quint16 AllChildrenHidden = 1u << 10;
inline constexpr quint16 ClearingChildren = 1u << 11; // only while children are removed
inline constexpr quint16 MultiLine = 1u << 12;
inline constexpr quint16 HeightMeasured = 1u << 13;
inline constexpr quint16 Toggling = 1u << 14;          // only while the node is toggled

// Bits that never reach a file.
inline constexpr quint16 NotWritten =
    Checking | CutOrCopy | Deleting | InitialDataSet | ClearingChildren | Toggling;
// Every node this system creates starts shown and initialized.
inline constexpr quint16 NewNode = Initialized | Visible;
} // namespace NodeState

// One notebook node: its payload, the attributes a TreeFile keeps, and its children, which
// it owns. Structural changes (adding, taking and moving children) go through NodeTree's
// command path or, for nodes not yet in any tree, through the TreeFile reader.
class TreeNode
{
public:
    static constexpr quint32 DefaultHeight = 18;
    static constexpr quint8 DefaultAlign = 50;

    explicit TreeNode(std::unique_ptr<NodePayload> payload);
    ~TreeNode();
    TreeNode(const TreeNode &) = delete;
    TreeNode &operator=(const TreeNode &) = delete;

    static void *operator new(std::size_t size) { return NodePool::allocate(size); }
    static void operator delete(void *node) noexcept { NodePool::deallocate(node); }

    using Children = std::vector<std::unique_ptr<TreeNode>, NodePoolAllocator<std::unique_ptr<TreeNode>>>;

    TreeNode *parent() const { return m_parent; }
    int childCount() const { return int(m_children.size()); }
    TreeNode *child(int row) const { return m_children[size_t(row)].get(); }
    const Children &children() const { return m_children; }
    // Position among the parent's children (0 for a node without parent).
    int row() const;
    // True when ancestor is a strict ancestor of this node.
    bool hasAncestor(const TreeNode *ancestor) const;
    // Unique within the process for the node's whole life; the tree clipboard names cut
    // nodes by it.
    quint64 id() const { return m_id; }

    NodePayload *payload() const { return m_payload.get(); }
    void setPayload(std::unique_ptr<NodePayload> payload) { m_payload = std::move(payload); }
    template<typename T>
    T *payloadAs() const { return dynamic_cast<T *>(m_payload.get()); }

    quint16 states() const { return m_states; }
    void setStates(quint16 states) { m_states = states; }
    bool hasState(quint16 bit) const { return m_states & bit; }
    void setState(quint16 bit, bool on) { m_states = on ? quint16(m_states | bit) : quint16(m_states & ~bit); }
    bool isSelected() const { return hasState(NodeState::Selected); }
    bool isExpanded() const { return hasState(NodeState::Expanded); }

    quint32 height() const { return m_height; }
    void setHeight(quint32 height) { m_height = height; }
    quint8 align() const { return m_align; }
    void setAlign(quint8 align) { m_align = align; }
    quint8 checkState() const { return m_checkState; }
    void setCheckState(quint8 state) { m_checkState = state; }
    quint8 checkType() const { return m_checkType; }
    void setCheckType(quint8 type) { m_checkType = type; }

private:
    friend class NodeTree;
    friend class TreeFileReader;

    void insertChild(int row, std::unique_ptr<TreeNode> child);
    std::unique_ptr<TreeNode> takeChild(int row);

    TreeNode *m_parent = nullptr;
    Children m_children;
    std::unique_ptr<NodePayload> m_payload;
    quint64 m_id;
    mutable int m_rowHint = 0;
    quint32 m_height = DefaultHeight;
    quint16 m_states = NodeState::NewNode;
    quint8 m_align = DefaultAlign;
    quint8 m_checkState = 0;
    quint8 m_checkType = 0;
};
