#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

class TreeNode;

// Receives a TreeFile while it is written, in pieces of about TreeFileWriter::PieceBytes.
class TreeFileSink
{
public:
    virtual ~TreeFileSink() = default;
    // Appends bytes after everything written so far.
    virtual void write(QByteArrayView bytes) = 0;
    // Writes bytes over ones written before, from offset on: a chunk size that is known only
    // after the chunk's content had to be written out.
    virtual void overwrite(qint64 offset, QByteArrayView bytes) = 0;
};

// Writes TreeFiles: the 12 magic bytes with Version 2, TopCount, then one node chunk per
// top-level node. A node chunk (type 1) holds the node's base chunk (type 2: the 17-byte
// body, then the node chunks of its children) followed by its user chunk (type 4: the
// payload). Every chunk size is patched in once its content is written.
class TreeFileWriter
{
public:
    // How many bytes gather in memory before they go to a sink.
    static constexpr qsizetype PieceBytes = 1024 * 1024;

    // The whole file for the children of root (the tree's invisible root), written to the
    // sink as it is made. Exceptions of the sink pass through. Stops and returns false at a
    // node more than maxLevels below root; what the sink holds then is no file.
    static bool writeTree(const TreeNode &root, TreeFileSink &sink, int maxLevels);
    // The same bytes in memory.
    static QByteArray writeTree(const TreeNode &root);
    // The node chunks of the given nodes, each with its subtree, as copies travel.
    static QByteArray writeNodeChunks(const std::vector<const TreeNode *> &nodes);
    // Appends one node chunk with the node's whole subtree.
    static void appendNodeChunk(QByteArray &out, const TreeNode &node);

    // How many levels of nodes lie under root: 0 without children, 1 with children only.
    static int levelsBelow(const TreeNode &root);

    // The magic of the version this system writes.
    static QByteArray magic();
};
