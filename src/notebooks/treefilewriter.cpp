#include "notebooks/treefilewriter.h"

#include "notebooks/payloadio.h"
#include "notebooks/treenode.h"

#include <QtEndian>

#include <algorithm>
#include <climits>

namespace {

constexpr qint32 NodeChunk = 1;
constexpr qint32 BaseChunk = 2;
constexpr qint32 UserChunk = 4;

// The bytes being written: a buffer that, with a sink, goes out to the sink whenever it
// holds a piece. Offsets count from the start of everything written. A chunk size whose
// header has gone out already is kept and written over it at the end.
class ChunkOut
{
public:
    explicit ChunkOut(QByteArray &buffer, TreeFileSink *sink = nullptr) : m_buf(buffer), m_sink(sink) {}

    QByteArray &buffer() { return m_buf; }
    qint64 offset() const { return m_sent + m_buf.size(); }

    void appendChunkHeader(qint32 type)
    {
        appendLittleEndian<qint32>(m_buf, type);
        appendLittleEndian<qint32>(m_buf, 0); // patched once the chunk's content is written
    }
    void patchSize(qint64 chunkStart)
    {
        const qint32 size = qint32(offset() - chunkStart - 8);
        if (chunkStart >= m_sent)
            qToLittleEndian<qint32>(size, m_buf.data() + (chunkStart - m_sent) + 4);
        else
            m_late.push_back({chunkStart + 4, size});
    }
    // Only between nodes: a node's user chunk is dropped again while it is in the buffer.
    void sendIfFull()
    {
        if (m_sink && m_buf.size() >= TreeFileWriter::PieceBytes)
            send();
    }
    void finish()
    {
        if (!m_sink)
            return;
        send();
        for (const Late &late : m_late) {
            char bytes[4];
            qToLittleEndian<qint32>(late.size, bytes);
            m_sink->overwrite(late.offset, QByteArrayView(bytes, 4));
        }
        m_late.clear();
    }

private:
    void send()
    {
        m_sink->write(m_buf);
        m_sent += m_buf.size();
        m_buf.resize(0); // keeps the capacity
    }

    struct Late {
        qint64 offset;
        qint32 size;
    };
    QByteArray &m_buf;
    TreeFileSink *m_sink;
    qint64 m_sent = 0;
    std::vector<Late> m_late;
};

constexpr qsizetype HeadBytes = 8 + 8 + 17;

// The start of a node chunk: its header, its base chunk's header and the base body, with
// both sizes still 0.
void appendNodeHead(QByteArray &out, const TreeNode &node)
{
    // A written node is always initialized; transient bits never reach the file.
    quint16 states = quint16((node.states() & ~NodeState::NotWritten) | NodeState::Initialized);
    if (node.childCount() > 0)
        states |= NodeState::HasChildren;
    const qsizetype at = out.size();
    out.resize(at + HeadBytes);
    char *head = out.data() + at;
    qToLittleEndian<qint32>(NodeChunk, head);
    qToLittleEndian<qint32>(0, head + 4);
    qToLittleEndian<qint32>(BaseChunk, head + 8);
    qToLittleEndian<qint32>(0, head + 12);
    char *body = head + 16;
    qToLittleEndian<quint32>(quint32(node.childCount()), body);
    // Every node of this system has the same height and alignment and no check box, so
    // these fields are written as constants: a height, alignment or check byte read from
    // another file is never passed on to the next file or to a copy.
    qToLittleEndian<quint32>(TreeNode::DefaultHeight, body + 4);
    qToLittleEndian<quint16>(states, body + 8);
    body[10] = char(TreeNode::DefaultAlign);
    body[11] = 0; // CheckState: no check box
    body[12] = 0; // CheckType: no check box
    qToLittleEndian<quint32>(0, body + 13); // Reserved
}

// Writes one node chunk with the node's whole subtree, the node lying at level depth (1 for
// a top-level node). Stops, returning false, at a node that would lie deeper than maxDepth.
bool writeNodeChunk(ChunkOut &out, const TreeNode &node, int depth = 1, int maxDepth = INT_MAX)
{
    // Iterative so that the stack depth does not follow the tree's depth. A node's payload
    // goes after all of its descendants, so a frame stays open while its children are
    // written.
    struct Frame {
        const TreeNode *node;
        int nextChild;
        qint64 nodeStart;
        qint64 baseStart;
    };
    std::vector<Frame> stack;
    auto open = [&](const TreeNode &n) {
        out.sendIfFull();
        const qint64 nodeStart = out.offset();
        appendNodeHead(out.buffer(), n);
        stack.push_back({&n, 0, nodeStart, nodeStart + 8});
    };

    if (depth > maxDepth)
        return false;
    open(node);
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.nextChild < top.node->childCount()) {
            if (depth + int(stack.size()) > maxDepth)
                return false;
            const TreeNode &child = *top.node->child(top.nextChild++);
            open(child); // invalidates top
            continue;
        }
        const Frame frame = top;
        stack.pop_back();
        out.patchSize(frame.baseStart);

        const qint64 userStart = out.offset();
        out.appendChunkHeader(UserChunk);
        if (const NodePayload *payload = frame.node->payload()) {
            PayloadWriter writer(out.buffer());
            payload->write(writer);
        }
        if (out.offset() == userStart + 8)
            out.buffer().chop(8); // a payload that writes nothing has no user chunk
        else
            out.patchSize(userStart);

        out.patchSize(frame.nodeStart);
    }
    return true;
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

bool TreeFileWriter::writeTree(const TreeNode &root, TreeFileSink &sink, int maxLevels)
{
    QByteArray buffer;
    buffer.reserve(PieceBytes + 64 * 1024);
    ChunkOut out(buffer, &sink);
    buffer.append(magic());
    appendLittleEndian<quint32>(buffer, quint32(root.childCount()));
    for (const auto &top : root.children()) {
        if (!writeNodeChunk(out, *top, 1, maxLevels))
            return false;
    }
    out.finish();
    return true;
}

QByteArray TreeFileWriter::writeTree(const TreeNode &root)
{
    QByteArray bytes;
    bytes.reserve(16 + estimatedSize(root));
    bytes.append(magic());
    appendLittleEndian<quint32>(bytes, quint32(root.childCount()));
    ChunkOut out(bytes);
    for (const auto &top : root.children())
        writeNodeChunk(out, *top);
    return bytes;
}

QByteArray TreeFileWriter::writeNodeChunks(const std::vector<const TreeNode *> &nodes)
{
    QByteArray bytes;
    qsizetype estimate = 0;
    for (const TreeNode *node : nodes)
        estimate += estimatedSize(*node);
    bytes.reserve(estimate);
    ChunkOut out(bytes);
    for (const TreeNode *node : nodes)
        writeNodeChunk(out, *node);
    return bytes;
}

void TreeFileWriter::appendNodeChunk(QByteArray &out, const TreeNode &node)
{
    ChunkOut chunks(out);
    writeNodeChunk(chunks, node);
}
