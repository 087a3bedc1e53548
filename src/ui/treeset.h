#pragma once

#include "notebooks/notebookset.h"

#include <QObject>
#include <QPointer>

#include <array>

class Prompter;
class TreeView;

// The seven notebook trees of the main window: the notebooks themselves and one TreeView
// for each (object names "GoalTree" .. "PhrasesTree"). The views are created without a
// parent; the main window places them on its pages.
class TreeSet : public QObject
{
    Q_OBJECT

public:
    explicit TreeSet(Prompter &prompter, QObject *parent = nullptr);
    ~TreeSet() override;

    NotebookSet &notebooks() { return m_notebooks; }
    NodeTree &tree(TreeId id) const { return m_notebooks.tree(id); }
    TreeView *view(TreeId id) const { return m_views[size_t(id)]; }

    // Start-up and shut-down: all seven files in their order, from and to folder.
    void loadAll(const QString &folder, const NotebookSet::PadLine &padLine);
    void saveAll(const QString &folder, const NotebookSet::PadLine &padLine);

private:
    Prompter &m_prompter;
    NotebookSet m_notebooks;
    std::array<QPointer<TreeView>, TreeSpec::Count> m_views;
};
