#pragma once

#include "notebooks/nodepayload.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

class NodeTree;
class QMimeData;
class TreeNode;

// The tree clipboard's private format "Virtual Tree Data": node chunks of the TreeFile
// form, preceded by a small header that names the notebook kind, whether the nodes were
// cut, and which tree and nodes of which process they came from (so a paste of a cut
// can move the very nodes within the process that cut them).
//
// Layout (little-endian):
//   0  4  signature "VXTD"
//   4  4  layout version (1)
//   8  4  notebook kind (Int)
//  12  4  flags: bit 0 cut
//  16  8  session token of the process that wrote it
//  24  8  id of the source tree
//  32  4  node count N
//  36  8N ids of the nodes
//  ..     N node chunks, each with its subtree
class TreeClipboardData
{
public:
    // On Windows this names the registered clipboard format "Virtual Tree Data";
    // elsewhere the same string names the format.
    static QString mimeType();

    struct Contents {
        NotebookKind kind = NotebookKind::Goal;
        bool cut = false;
        quint64 session = 0;
        quint64 treeId = 0;
        std::vector<quint64> nodeIds;
        QByteArrayView chunks; // points into the decoded bytes
    };

    static QByteArray encode(const NodeTree &tree, const std::vector<TreeNode *> &nodes, bool cut);
    // nullopt for bytes that are not this system's tree data.
    static std::optional<Contents> decode(QByteArrayView bytes);

    // A new QMimeData holding the encoded nodes; the caller owns it.
    static QMimeData *createMimeData(const NodeTree &tree, const std::vector<TreeNode *> &nodes, bool cut);
    static bool hasTreeData(const QMimeData *mime);
};
