/*
 * Packs the selected nodes into a fixed 36-byte header, their ids and their TreeFile node chunks.
 * It also unpacks such bytes into Contents, checking each header field before trusting the node
 * count. createMimeData and hasTreeData wrap the format in QMimeData under one MIME type string.
 */
#include "notebooks/treeclipboarddata.h"

#include "notebooks/nodetree.h"
#include "notebooks/notebookkind.h"
#include "notebooks/payloadio.h"
#include "notebooks/treefilewriter.h"

#include <QMimeData>
#include <QtEndian>

namespace {

constexpr char Signature[4] = {'V', 'X', 'T', 'D'};
constexpr quint32 LayoutVersion = 1;
// 4 signature + 4 version + 4 kind + 4 flags + 8 session + 8 tree id + 4 count = 36.
constexpr qsizetype HeaderSize = 36;

} // namespace

QString TreeClipboardData::mimeType()
{
    return QStringLiteral("application/x-qt-windows-mime;value=\"Virtual Tree Data\"");
}

QByteArray TreeClipboardData::encode(const NodeTree &tree, const std::vector<TreeNode *> &nodes, bool cut)
{
    QByteArray out;
    out.append(Signature, 4);
    appendLittleEndian<quint32>(out, LayoutVersion);
    appendLittleEndian<qint32>(out, qint32(tree.kind()));
    appendLittleEndian<quint32>(out, cut ? 1u : 0u);
    appendLittleEndian<quint64>(out, NodeTree::sessionToken());
    appendLittleEndian<quint64>(out, tree.id());
    appendLittleEndian<quint32>(out, quint32(nodes.size()));
    // All ids come before any chunk, so decode finds them at fixed offsets without parsing the
    // chunks.
    for (const TreeNode *node : nodes)
        appendLittleEndian<quint64>(out, node->id());
    for (const TreeNode *node : nodes)
        TreeFileWriter::appendNodeChunk(out, *node);
    return out;
}

std::optional<TreeClipboardData::Contents> TreeClipboardData::decode(QByteArrayView bytes)
{
    // Checking the size first keeps the raw reads at offsets 4 to 35 inside the bytes.
    if (bytes.size() < HeaderSize || !bytes.startsWith(QByteArrayView(Signature, 4)))
        return std::nullopt;
    const char *p = bytes.data();
    if (qFromLittleEndian<quint32>(p + 4) != LayoutVersion)
        return std::nullopt;
    const qint32 kind = qFromLittleEndian<qint32>(p + 8);
    if (!NotebookKindInfo::isKnown(kind))
        return std::nullopt;
    Contents contents;
    contents.kind = NotebookKind(kind);
    // Only bit 0 counts; other flag bits are ignored.
    contents.cut = qFromLittleEndian<quint32>(p + 12) & 1u;
    contents.session = qFromLittleEndian<quint64>(p + 16);
    contents.treeId = qFromLittleEndian<quint64>(p + 24);
    const quint32 count = qFromLittleEndian<quint32>(p + 32);
    // Each id takes 8 bytes: 52 bytes leave 16 after the header, room for at most 2 ids, so a
    // count of 3 is refused. Dividing rather than multiplying keeps a huge count from overflowing.
    if (qint64(count) > (bytes.size() - HeaderSize) / 8)
        return std::nullopt;
    contents.nodeIds.reserve(count);
    for (quint32 i = 0; i < count; ++i)
        contents.nodeIds.push_back(qFromLittleEndian<quint64>(p + HeaderSize + 8 * qsizetype(i)));
    // The view points into bytes, so bytes must outlive the returned Contents.
    contents.chunks = bytes.sliced(HeaderSize + 8 * qsizetype(count));
    return contents;
}

QMimeData *TreeClipboardData::createMimeData(const NodeTree &tree, const std::vector<TreeNode *> &nodes, bool cut)
{
    auto *mime = new QMimeData;
    mime->setData(mimeType(), encode(tree, nodes, cut));
    return mime;
}

bool TreeClipboardData::hasTreeData(const QMimeData *mime)
{
    return mime && mime->hasFormat(mimeType());
}
