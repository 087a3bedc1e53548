#pragma once

#include "notebooks/nodetree.h"
#include "notebooks/treespec.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

// The seven notebook trees with their files in the program folder. At start-up every tree
// holds one blank top-level node until its file is loaded; loading and saving go through
// the trees in the fixed order of TreeSpec::all().
//
// A tree whose file could not be read in this run is not silently written over: before
// the first save the original file is kept beside it as "<name>.damaged", and the message
// pad says so, because the part the reader could not take in would otherwise be lost.
class NotebookSet
{
public:
    // One line for the message pad.
    using PadLine = std::function<void(const QString &)>;

    NotebookSet();
    ~NotebookSet();

    NodeTree &tree(TreeId id) const { return *m_trees[size_t(id)]; }
    static QString filePath(const QString &folder, TreeId id);

    // One tree from or to its file in folder. A failure throws FileError with the text for
    // the user, and the caller goes on with the next tree (in the order of TreeSpec::all()).
    // A file that is missing is no failure: the tree keeps its blank node and padLine says so.
    // Nor is a file cut short (it ends before as many top-level nodes as it counts): the
    // nodes it holds load, padLine says so, and the file is kept as a damaged one is.
    void load(TreeId id, const QString &folder, const PadLine &padLine);
    void save(TreeId id, const QString &folder, const PadLine &padLine);

    // True while the tree's file failed to load in this run and has not been saved since.
    bool loadFailed(TreeId id) const { return m_loadFailed[size_t(id)]; }

private:
    std::array<std::unique_ptr<NodeTree>, TreeSpec::Count> m_trees;
    std::array<bool, TreeSpec::Count> m_loadFailed{};
};
