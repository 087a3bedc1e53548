#pragma once

#include <QString>

class NodeTree;

// Loading a notebook tree from its TreeFile and saving it there.
class TreeFile
{
public:
    enum class LoadStatus {
        Loaded,
        Missing,    // no such file: the tree is untouched
        OpenFailed, // the file exists but cannot be read: the tree is untouched
        Malformed,  // the tree holds the nodes read up to the fault
        CutShort,   // the tree holds every node the file has, fewer than it counts
    };
    struct LoadResult {
        LoadStatus status = LoadStatus::Loaded;
        QString message; // for a message box; empty when loaded
    };

    // Replaces the tree's content by the file's as soon as the file could be read.
    static LoadResult load(NodeTree &tree, const QString &path);
    // Writes the whole tree, replacing the file atomically. Throws FileError with the path
    // and the system's reason; then the file keeps its old content. A tree nested deeper
    // than the reader takes is not written.
    static void save(const NodeTree &tree, const QString &path);
};
