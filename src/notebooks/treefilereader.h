#pragma once

#include "notebooks/nodepayload.h"
#include "notebooks/payloadio.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;
class TreeNode;

// Reads TreeFiles (versions 0, 1 and 2) and node chunks. Every read stays inside the
// given bytes; a malformed stream stops the read with a message and keeps the nodes read
// up to the fault.
class TreeFileReader
{
public:
    // The load messages.
    static QString msgNotEnoughData();   // fewer than 12 bytes (or no TopCount)
    static QString msgWrongFormat();     // magic code units 0, 1, 2 or 5 wrong
    static QString msgUnknownVersion();  // version above 2
    static QString msgAnchorMissing();   // a node chunk was expected
    static QString msgUnexpectedData();  // a node's chunks did not end at its end
    // Malformed streams the system refuses beyond those: they would make a reader run
    // outside its data or exhaust memory or the stack.
    static QString msgPastEnd();
    static QString msgCountTooLarge();
    // The data ended before as many top-level nodes as its count names: every node it
    // holds was read and is kept.
    static QString msgCutShort();
    static QString msgBadPayload();
    static QString msgTooDeep();
    // A file that could not be read to its end (a failing device, or one that shrank).
    static QString msgReadFailed();

    // Deeper nesting than this is refused as malformed; the node that would lie deeper is
    // not kept. The writer's caller refuses such a tree too, so every saved file loads.
    static constexpr int MaxDepth = 1000;
    // The fewest bytes a node chunk can take (a bare chunk header).
    static constexpr qsizetype MinNodeChunk = 8;

    // Bytes read from a file at a time.
    static constexpr qsizetype PieceBytes = 1024 * 1024;

    struct Result {
        std::vector<std::unique_ptr<TreeNode>> nodes; // top-level nodes read, in order
        QString error;                                // empty when the read succeeded
        bool readFailed = false;                      // the device failed, not the data
        bool cutShort = false;                        // every node there was read; fewer than counted
        bool ok() const { return error.isEmpty(); }
    };

    // A whole TreeFile; payloads are read as the given kind.
    static Result readTree(QByteArrayView data, NotebookKind kind);
    // The same from the next size bytes of device, read a piece at a time: a large file
    // never lies in memory as a whole.
    static Result readTree(QIODevice &device, qint64 size, NotebookKind kind, qsizetype pieceBytes = PieceBytes);
    // count node chunks in Version 2 form, as the tree clipboard holds them.
    static Result readNodeChunks(QByteArrayView data, NotebookKind kind, quint32 count);

    ~TreeFileReader();

private:
    TreeFileReader(QByteArrayView data, NotebookKind kind);
    TreeFileReader(QIODevice &device, qint64 size, NotebookKind kind, qsizetype pieceBytes);
    TreeFileReader(const TreeFileReader &) = delete;
    TreeFileReader &operator=(const TreeFileReader &) = delete;

    Result readFile();
    void readTopLevel(Result &result, quint32 count, bool counted);
    bool readNode(TreeNode &node, int depth);
    bool fail(const QString &message);
    std::unique_ptr<TreeNode> newNode() const;
    // The next bytes from the read position on (the caller has checked that the stream
    // holds them), or nullptr when the device failed. Valid until the next call.
    const char *bytesAt(qsizetype bytes);

    // The bytes in memory: all of them, or from a device a window starting at m_base.
    QByteArrayView m_data;
    qsizetype m_base = 0;
    qsizetype m_size;   // of the whole stream
    qsizetype m_pos = 0; // in the whole stream
    QIODevice *m_device = nullptr;
    qsizetype m_pieceBytes = PieceBytes;
    QByteArray m_buffer; // the window's bytes when reading from a device
    bool m_readFailed = false;
    NotebookKind m_kind;
    int m_version = 2;
    QString m_error;
    TextBlocks m_texts;
};
