#include "notebooks/treefilewriter.h"

#include "notebooks/payloadio.h"
#include "notebooks/treenode.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr qint32 NodeChunk = 1;
constexpr qint32 BaseChunk = 2;
constexpr qint32 UserChunk = 4;

void appendChunkHeader(QByteArray &out, qint32 type)
{
    appendLittleEndian<qint32>(out, type);
    appendLittleEndian<qint32>(out, 0); // patched once the chunk's content is written
}

void patchSize(QByteArray &out, qsizetype chunkStart)
{
    const qsizetype size = out.size() - chunkStart - 8;
    qToLittleEndian<qint32>(qint32(size), out.data() + chunkStart + 4);
}

void appendBaseBody(QByteArray &out, const TreeNode &node)
{
    // A written node is always initialized; transient bits never reach the file.
    quint16 states = quint16((node.states() & ~NodeState::NotWritten) | NodeState::Initialized);
    if (node.childCount() > 0)
        states |= NodeState::HasChildren;
    appendLittleEndian<quint32>(out, quint32(node.childCount()));
    // Every node of this system has the same height and alignment and no check box, so
    // these fields are written as constants: a height, alignment or check byte read from
    // another file is never passed on to the next file or to a copy.
    appendLittleEndian<quint32>(out, TreeNode::DefaultHeight);
    appendLittleEndian<quint16>(out, states);
    appendLittleEndian<quint8>(out, TreeNode::DefaultAlign);
    appendLittleEndian<quint8>(out, 0); // CheckState: no check box
    appendLittleEndian<quint8>(out, 0); // CheckType: no check box
    appendLittleEndian<quint32>(out, 0); // Reserved
}

} // namespace

QByteArray TreeFileWriter::magic()
{
    static const char bytes[12] = {0x45, 0x20, 0x56, 0x00, 0x54, 0x00, 0x02, 0x00, 0x20, 0x00, 0x46, 0x20};
    return QByteArray(bytes, 12);
}

namespace {

// A first guess at the bytes a subtree takes, so the buffer is not moved again and again
// while it grows: chunk headers, the base body and a modest payload per node.
qsizetype estimatedSize(const TreeNode &node)
{
    qsizetype nodes = 0;
    std::vector<const TreeNode *> pending{&node};
    while (!pending.empty()) {
        const TreeNode *n = pending.back();
        pending.pop_back();
        ++nodes;
        for (const auto &child : n->children())
            pending.push_back(child.get());
    }
    return nodes * (8 + 8 + 17 + 8 + 224);
}

} // namespace

int TreeFileWriter::levelsBelow(const TreeNode &root)
{
    // Iterative like the writer, so that a very deep tree cannot exhaust the stack.
    int deepest = 0;
    std::vector<std::pair<const TreeNode *, int>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [node, level] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, level);
        for (const auto &child : node->children())
            pending.push_back({child.get(), level + 1});
    }
    return deepest;
}

QByteArray TreeFileWriter::writeTree(const TreeNode &root)
{
    QByteArray out;
    out.reserve(16 + estimatedSize(root));
    out.append(magic());
    appendLittleEndian<quint32>(out, quint32(root.childCount()));
    for (const auto &top : root.children())
        appendNodeChunk(out, *top);
    return out;
}

QByteArray TreeFileWriter::writeNodeChunks(const std::vector<const TreeNode *> &nodes)
{
    QByteArray out;
    qsizetype estimate = 0;
    for (const TreeNode *node : nodes)
        estimate += estimatedSize(*node);
    out.reserve(estimate);
    for (const TreeNode *node : nodes)
        appendNodeChunk(out, *node);
    return out;
}

void TreeFileWriter::appendNodeChunk(QByteArray &out, const TreeNode &node)
{
    // Iterative so that the stack depth does not follow the tree's depth. A node's payload
    // goes after all of its descendants, so a frame stays open while its children are
    // written.
    struct Frame {
        const TreeNode *node;
        int nextChild;
        qsizetype nodeStart;
        qsizetype baseStart;
    };
    std::vector<Frame> stack;
    auto open = [&](const TreeNode &n) {
        const qsizetype nodeStart = out.size();
        appendChunkHeader(out, NodeChunk);
        const qsizetype baseStart = out.size();
        appendChunkHeader(out, BaseChunk);
        appendBaseBody(out, n);
        stack.push_back({&n, 0, nodeStart, baseStart});
    };

    open(node);
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.nextChild < top.node->childCount()) {
            const TreeNode &child = *top.node->child(top.nextChild++);
            open(child); // invalidates top
            continue;
        }
        const Frame frame = top;
        stack.pop_back();
        patchSize(out, frame.baseStart);

        const qsizetype userStart = out.size();
        appendChunkHeader(out, UserChunk);
        if (const NodePayload *payload = frame.node->payload()) {
            PayloadWriter writer(out);
            payload->write(writer);
        }
        if (out.size() == userStart + 8)
            out.truncate(userStart); // a payload that writes nothing has no user chunk
        else
            patchSize(out, userStart);

        patchSize(out, frame.nodeStart);
    }
}
