// libFuzzer target for the TreeFile reader and the tree clipboard data: any input must
// be read without crashing or reading outside it, the same from memory and from a device a
// few bytes at a time, and whatever was read must save and load back unchanged.

#include "notebooks/nodetree.h"
#include "notebooks/treeclipboarddata.h"
#include "notebooks/treefilereader.h"
#include "notebooks/treefilewriter.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the notebook kind whose payload reader is used.
    const auto kind = NotebookKind(1 + data[0] % 5);
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    TreeFileReader::Result read = TreeFileReader::readTree(bytes, kind);
    NodeTree tree(kind);
    tree.replaceContent(std::move(read.nodes));
    const QByteArray written = TreeFileWriter::writeTree(*tree.root());

    // Read from a device in small pieces, the same bytes give the same nodes and message.
    QByteArray copyOfBytes = bytes.toByteArray();
    QBuffer device(&copyOfBytes);
    device.open(QIODevice::ReadOnly);
    TreeFileReader::Result pieces = TreeFileReader::readTree(device, copyOfBytes.size(), kind, 1 + data[0] % 61);
    if (pieces.readFailed || pieces.error != read.error)
        abort();
    NodeTree fromPieces(kind);
    fromPieces.replaceContent(std::move(pieces.nodes));
    if (TreeFileWriter::writeTree(*fromPieces.root()) != written)
        abort();

    TreeFileReader::Result again = TreeFileReader::readTree(written, kind);
    if (!again.ok())
        abort(); // the writer produced a file its own reader refuses
    NodeTree copy(kind);
    copy.replaceContent(std::move(again.nodes));
    if (TreeFileWriter::writeTree(*copy.root()) != written)
        abort(); // a save and a load changed the tree

    // The same bytes as tree clipboard data.
    if (const auto contents = TreeClipboardData::decode(bytes)) {
        TreeFileReader::Result chunks =
            TreeFileReader::readNodeChunks(contents->chunks, contents->kind, quint32(contents->nodeIds.size()));
        (void)chunks;
    }
    return 0;
}
