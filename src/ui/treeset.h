#pragma once

#include "notebooks/notebookset.h"

#include <QObject>
#include <QPointer>

#include <array>

class Prompter;
class SystemClipboard;
class TreeView;

// The views of the seven notebook trees: one TreeView for each tree the frame owns (object
// names "GoalTree" .. "PhrasesTree"). The views are created without a parent; the main
// window places them on its pages.
class TreeSet : public QObject
{
    Q_OBJECT

public:
    // notebooks must outlive the set; the views cut, copy and paste nodes on clipboard.
    TreeSet(NotebookSet &notebooks, Prompter &prompter, SystemClipboard &clipboard,
            QObject *parent = nullptr);
    ~TreeSet() override;

    NodeTree &tree(TreeId id) const { return m_notebooks.tree(id); }
    TreeView *view(TreeId id) const { return m_views[size_t(id)]; }

private:
    NotebookSet &m_notebooks;
    SystemClipboard &m_clipboard;
    std::array<QPointer<TreeView>, TreeSpec::Count> m_views;
};
