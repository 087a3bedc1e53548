#pragma once

#include "notebooks/nodetree.h"
#include "notebooks/treespec.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

class Prompter;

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

    // Loads the seven trees in order with the hourglass cursor. Each failure is shown in an
    // error box and loading goes on with the next tree.
    void loadAll(const QString &folder, Prompter &prompter, const PadLine &padLine);
    // Saves the seven trees in order with the hourglass cursor; each failure is shown in an
    // error box and saving goes on with the next tree.
    void saveAll(const QString &folder, Prompter &prompter, const PadLine &padLine);

    // One tree; return an error text for a message box, or an empty text.
    QString load(TreeId id, const QString &folder, const PadLine &padLine);
    QString save(TreeId id, const QString &folder, const PadLine &padLine);

    // True while the tree's file failed to load in this run and has not been saved since.
    bool loadFailed(TreeId id) const { return m_loadFailed[size_t(id)]; }

private:
    std::array<std::unique_ptr<NodeTree>, TreeSpec::Count> m_trees;
    std::array<bool, TreeSpec::Count> m_loadFailed{};
};
