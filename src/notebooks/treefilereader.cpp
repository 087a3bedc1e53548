#include "notebooks/treefilereader.h"

#include "notebooks/payloadio.h"
#include "notebooks/treenode.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace {

constexpr qint32 NodeChunk = 1;
constexpr qint32 BaseChunk = 2;
constexpr qint32 UserChunk = 4;
constexpr qsizetype ChunkHeaderSize = 8;

// Code units 0, 1, 2 and 5 of the magic; unit 3 is the version, unit 4 a blank that is
// not checked.
constexpr quint16 MagicUnits[6] = {0x2045, 0x0056, 0x0054, 0, 0x0020, 0x2046};

QString tr(const char *text)
{
    return QCoreApplication::translate("TreeFile", text);
}

} // namespace

QString TreeFileReader::msgNotEnoughData() { return tr("Unable to load tree structure, not enough data available."); }
QString TreeFileReader::msgWrongFormat() { return tr("Unable to load tree structure, the format is wrong."); }
QString TreeFileReader::msgUnknownVersion() { return tr("Unable to load tree structure, the version is unknown."); }
QString TreeFileReader::msgAnchorMissing() { return tr("Stream data corrupt. A node's anchor chunk is missing."); }
QString TreeFileReader::msgUnexpectedData() { return tr("Stream data corrupt. Unexpected data after node's end position."); }
QString TreeFileReader::msgPastEnd() { return tr("Stream data corrupt. A chunk runs past the end of the data."); }
QString TreeFileReader::msgCountTooLarge() { return tr("Stream data corrupt. A node count is larger than the data can hold."); }
QString TreeFileReader::msgCutShort() { return tr("Stream data corrupt. The data ends before the last of the nodes it counts."); }
QString TreeFileReader::msgBadPayload() { return tr("Stream data corrupt. A node's fields run past the end of its data chunk."); }
QString TreeFileReader::msgTooDeep() { return tr("Stream data corrupt. The nodes are nested too deeply."); }

QString TreeFileReader::msgReadFailed() { return tr("The file could not be read to its end."); }

TreeFileReader::TreeFileReader(QByteArrayView data, NotebookKind kind)
    : m_data(data), m_size(data.size()), m_kind(kind)
{
}

TreeFileReader::TreeFileReader(QIODevice &device, qint64 size, NotebookKind kind, qsizetype pieceBytes)
    : m_size(qsizetype(size)), m_device(&device), m_pieceBytes(qMax(pieceBytes, qsizetype(1))), m_kind(kind)
{
}

TreeFileReader::~TreeFileReader() = default;

TreeFileReader::Result TreeFileReader::readTree(QByteArrayView data, NotebookKind kind)
{
    TreeFileReader reader(data, kind);
    return reader.readFile();
}

TreeFileReader::Result TreeFileReader::readTree(QIODevice &device, qint64 size, NotebookKind kind, qsizetype pieceBytes)
{
    TreeFileReader reader(device, size, kind, pieceBytes);
    return reader.readFile();
}

const char *TreeFileReader::bytesAt(qsizetype bytes)
{
    const qsizetype offset = m_pos - m_base;
    if (bytes <= m_data.size() - offset)
        return m_data.data() + offset;
    if (!m_device || m_readFailed)
        return nullptr;
    // The window moves on: its unread rest goes to the front, bytes the reader skipped are
    // skipped in the file, and a piece is read after the rest (more when a chunk needs it).
    const qsizetype want = qMin(qMax(bytes, m_pieceBytes), m_size - m_pos);
    if (m_buffer.size() < want)
        m_buffer.resize(want);
    qsizetype have = 0;
    if (offset < m_data.size()) {
        have = m_data.size() - offset;
        std::memmove(m_buffer.data(), m_buffer.constData() + offset, size_t(have));
    } else if (offset > m_data.size()) {
        const qint64 skip = offset - m_data.size();
        if (m_device->skip(skip) != skip)
            m_readFailed = true;
    }
    while (!m_readFailed && have < want) {
        const qint64 n = m_device->read(m_buffer.data() + have, want - have);
        if (n <= 0)
            break;
        have += qsizetype(n);
    }
    // Only the bytes asked for must be there; a failure after them shows at the next read.
    if (have < bytes)
        m_readFailed = true;
    if (m_readFailed) {
        m_data = {};
        return nullptr;
    }
    m_base = m_pos;
    m_data = QByteArrayView(m_buffer.constData(), have);
    return m_data.data();
}

TreeFileReader::Result TreeFileReader::readFile()
{
    Result result;
    const char *head = m_size >= 12 ? bytesAt(12) : nullptr;
    if (!head) {
        result.error = m_readFailed ? msgReadFailed() : msgNotEnoughData();
        result.readFailed = m_readFailed;
        return result;
    }
    quint16 units[6];
    for (int i = 0; i < 6; ++i)
        units[i] = qFromLittleEndian<quint16>(head + 2 * i);
    for (int i : {0, 1, 2, 5}) {
        if (units[i] != MagicUnits[i]) {
            result.error = msgWrongFormat();
            return result;
        }
    }
    m_version = units[3];
    if (m_version > 2) {
        result.error = msgUnknownVersion();
        return result;
    }

    m_pos = 12;
    if (m_version < 2) {
        // Versions 0 and 1 carry no count: top-level nodes follow until the data ends.
        readTopLevel(result, 0, false);
        return result;
    }
    const char *count = m_size >= 16 ? bytesAt(4) : nullptr;
    if (!count) {
        result.error = m_readFailed ? msgReadFailed() : msgNotEnoughData();
        result.readFailed = m_readFailed;
        return result;
    }
    const quint32 topCount = qFromLittleEndian<quint32>(count);
    m_pos = 16;
    readTopLevel(result, topCount, true);
    return result;
}

TreeFileReader::Result TreeFileReader::readNodeChunks(QByteArrayView data, NotebookKind kind, quint32 count)
{
    Result result;
    TreeFileReader reader(data, kind);
    reader.m_version = 2;
    reader.readTopLevel(result, count, true);
    return result;
}

void TreeFileReader::readTopLevel(Result &result, quint32 count, bool counted)
{
    // Nodes are read while bytes remain and the count is not used up: a count larger than
    // the data can hold costs nothing, and the nodes that are there are kept.
    quint32 read = 0;
    while (m_pos < m_size && (!counted || read < count)) {
        // The node joins the result before its chunk is read, so a fault keeps it.
        result.nodes.push_back(newNode());
        ++read;
        if (!readNode(*result.nodes.back(), 1)) {
            result.error = m_error;
            result.readFailed = m_readFailed;
            return;
        }
    }
    if (counted && read < count) {
        result.error = msgCutShort();
        result.cutShort = true;
    }
}

std::unique_ptr<TreeNode> TreeFileReader::newNode() const
{
    return std::make_unique<TreeNode>(makePayload(m_kind));
}

bool TreeFileReader::fail(const QString &message)
{
    m_error = message;
    return false;
}

bool TreeFileReader::readNode(TreeNode &node, int depth)
{
    const qsizetype size = m_size;

    if (size - m_pos < ChunkHeaderSize)
        return fail(msgPastEnd());
    const char *header = bytesAt(ChunkHeaderSize);
    if (!header)
        return fail(msgReadFailed());
    const qint32 type = qFromLittleEndian<qint32>(header);
    const qint32 chunkSize = qFromLittleEndian<qint32>(header + 4);
    m_pos += ChunkHeaderSize;
    if (type != NodeChunk)
        return fail(msgAnchorMissing());
    if (chunkSize < 0 || chunkSize > size - m_pos)
        return fail(msgPastEnd());
    const qsizetype end = m_pos + chunkSize;

    while (m_pos < end) {
        if (size - m_pos < ChunkHeaderSize)
            return fail(msgPastEnd());
        const char *inner = bytesAt(ChunkHeaderSize);
        if (!inner)
            return fail(msgReadFailed());
        const qint32 innerType = qFromLittleEndian<qint32>(inner);
        const qint32 innerSize = qFromLittleEndian<qint32>(inner + 4);
        m_pos += ChunkHeaderSize;

        if (innerType == BaseChunk) {
            // NOTE: the base chunk's own size is not used when reading: its body and the
            // children's node chunks follow directly, and the node's end is checked below.
            const qsizetype bodySize = m_version == 2 ? 17 : 12;
            if (size - m_pos < bodySize)
                return fail(msgPastEnd());
            const char *body = bytesAt(bodySize);
            if (!body)
                return fail(msgReadFailed());
            const quint32 childCount = qFromLittleEndian<quint32>(body);
            node.setHeight(qFromLittleEndian<quint32>(body + 4));
            if (m_version == 2) {
                node.setStates(qFromLittleEndian<quint16>(body + 8));
                node.setAlign(quint8(body[10]));
                node.setCheckState(quint8(body[11]));
                node.setCheckType(quint8(body[12]));
            } else {
                // Old files have one byte of states whose bit 7 meant selected.
                const quint8 oldStates = quint8(body[8]);
                quint16 states = oldStates;
                states |= (oldStates & 0x80) ? NodeState::Selected : NodeState::Visible;
                node.setStates(states);
                node.setAlign(quint8(body[9]));
                node.setCheckState(quint8(body[10]));
                node.setCheckType(quint8(body[11]));
            }
            m_pos += bodySize;

            const qsizetype room = end > m_pos ? end - m_pos : 0;
            if (qint64(childCount) > room / MinNodeChunk)
                return fail(msgCountTooLarge());
            // NOTE: the depth is checked before a child joins the tree: the nodes kept
            // after a fault must form a tree that saves into a file this reader takes.
            if (childCount > 0 && depth >= MaxDepth)
                return fail(msgTooDeep());
            node.m_children.reserve(node.m_children.size() + childCount);
            for (quint32 i = 0; i < childCount; ++i) {
                auto child = newNode();
                TreeNode &ref = *child;
                node.insertChild(node.childCount(), std::move(child));
                if (!readNode(ref, depth + 1))
                    return false;
            }
        } else if (innerType == UserChunk) {
            if (innerSize > 0) {
                if (innerSize > size - m_pos)
                    return fail(msgPastEnd());
                // The payload reader sees only this chunk; whatever it consumed, reading
                // goes on right after the chunk.
                const char *chunk = bytesAt(innerSize);
                if (!chunk)
                    return fail(msgReadFailed());
                PayloadReader reader(QByteArrayView(chunk, innerSize), &m_texts);
                if (NodePayload *payload = node.payload())
                    payload->read(reader);
                if (reader.failed())
                    return fail(msgBadPayload());
                m_pos += innerSize;
            }
        } else {
            // A chunk of a type this system does not know is skipped by its size.
            if (innerSize < 0 || innerSize > size - m_pos)
                return fail(msgPastEnd());
            m_pos += innerSize;
        }
    }
    if (m_pos != end)
        return fail(msgUnexpectedData());
    return true;
}
