#include "ui/treeset.h"

#include "ui/treeview.h"

TreeSet::TreeSet(NotebookSet &notebooks, Prompter &prompter, SystemClipboard &clipboard,
                 QObject *parent)
    : QObject(parent), m_notebooks(notebooks), m_clipboard(clipboard)
{
    for (const TreeSpec &treeInfo : TreeSpec::all())
        m_views[size_t(treeInfo.id)] = new TreeView(m_notebooks.tree(treeInfo.id), treeInfo, prompter, m_clipboard);
}

TreeSet::~TreeSet()
{
    // The views go before the trees they show, wherever they were placed.
    for (auto &view : m_views) {
        if (view)
            delete view.data();
    }
}
