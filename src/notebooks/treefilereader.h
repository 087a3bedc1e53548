#pragma once

#include "notebooks/nodepayload.h"
#include "notebooks/payloadio.h"

#include <QByteArrayView>
#include <QString>

#include <memory>
#include <vector>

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
    static QString msgBadPayload();
    static QString msgTooDeep();

    // Deeper nesting than this is refused as malformed; the node that would lie deeper is
    // not kept. The writer's caller refuses such a tree too, so every saved file loads.
    static constexpr int MaxDepth = 1000;
    // The fewest bytes a node chunk can take (a bare chunk header).
    static constexpr qsizetype MinNodeChunk = 8;

    struct Result {
        std::vector<std::unique_ptr<TreeNode>> nodes; // top-level nodes read, in order
        QString error;                                // empty when the read succeeded
        bool ok() const { return error.isEmpty(); }
    };

    // A whole TreeFile; payloads are read as the given kind.
    static Result readTree(QByteArrayView data, NotebookKind kind);
    // count node chunks in Version 2 form, as the tree clipboard holds them.
    static Result readNodeChunks(QByteArrayView data, NotebookKind kind, quint32 count);

    ~TreeFileReader();

private:
    TreeFileReader(QByteArrayView data, NotebookKind kind, int version);
    TreeFileReader(const TreeFileReader &) = delete;
    TreeFileReader &operator=(const TreeFileReader &) = delete;

    void readTopLevel(Result &result, quint32 count, bool counted);
    bool readNode(TreeNode &node, int depth);
    bool fail(const QString &message);
    std::unique_ptr<TreeNode> newNode() const;

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    NotebookKind m_kind;
    int m_version;
    QString m_error;
    TextBlocks m_texts;
};
