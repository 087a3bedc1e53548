#include "ui/treeset.h"

#include "ui/treeview.h"

TreeSet::TreeSet(Prompter &prompter, QObject *parent)
    : QObject(parent), m_prompter(prompter)
{
    for (const TreeSpec &treeInfo : TreeSpec::all())
        m_views[size_t(treeInfo.id)] = new TreeView(m_notebooks.tree(treeInfo.id), treeInfo, prompter);
}

TreeSet::~TreeSet()
{
    // The views go before the trees they show, wherever they were placed.
    for (auto &view : m_views) {
        if (view)
            delete view.data();
    }
}

void TreeSet::loadAll(const QString &folder, const NotebookSet::PadLine &padLine)
{
    m_notebooks.loadAll(folder, m_prompter, padLine);
}

void TreeSet::saveAll(const QString &folder, const NotebookSet::PadLine &padLine)
{
    m_notebooks.saveAll(folder, m_prompter, padLine);
}
