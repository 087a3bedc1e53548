#pragma once

#include "notebooks/treespec.h"
#include "search/searchhit.h"
#include "search/textindex.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class NodePayload;
class NodeTree;
class NotebookSet;
class TreeNode;

// The search over the seven notebook trees: every text field of every node (names, URLs,
// e-mails, phones, addresses, days, notes, phrases, hotkeys), one TextIndex per tree.
//
// A tree's index is built at its first search and then follows the tree's signals: inserted
// nodes (with their subtrees) are added, nodes about to be removed leave it before they can be
// freed, a changed payload is indexed anew, a move only changes the order of hits, and a
// load (reset) drops the tree's index, which the next search builds again. The set must
// outlive the index.
class NotebookIndex
{
public:
    explicit NotebookIndex(NotebookSet &notebooks);
    ~NotebookIndex();
    NotebookIndex(const NotebookIndex &) = delete;
    NotebookIndex &operator=(const NotebookIndex &) = delete;

    // The nodes of tree id holding every word (SearchText::words) in their fields together:
    // those with a date first, newest first (a calendar event's date and time, a link's
    // access date; as written, in UTC), then the others in tree order; at most maxHits of
    // them, and truncated (may be null) says whether there were more. Each hit: Kind::Node,
    // the tree, the node, the field that holds every word as context (name first; when no
    // one field does, the fields holding some word, joined by " | "), the words' spans in
    // it, and the date.
    QList<SearchHit> search(TreeId id, const QStringList &words, int maxHits, bool *truncated);

    // Goes up with every change of any tree's nodes. A Node hit names its node only while this
    // is what it was when the hit was found.
    quint64 generation() const { return m_generation; }

    // The texts a node is searched by, name first.
    static QStringList fieldsOf(const NodePayload *payload);

    // Whether tree id's index is built (for tests and measurements).
    bool isBuilt(TreeId id) const;
    std::size_t memoryBytes() const;

private:
    struct Tree;

    void build(Tree &t);
    void add(Tree &t, const TreeNode *node);
    void addSubtree(Tree &t, const TreeNode *top);
    void removeSubtree(Tree &t, const TreeNode *top);
    void reindex(Tree &t, const TreeNode *node);
    void updateOrder(Tree &t);
    void changed(Tree &t, bool orderChanged);

    std::array<std::unique_ptr<Tree>, TreeSpec::Count> m_trees;
    // Receives the trees' signals; gone with the index, so the trees stop calling it.
    QObject m_receiver;
    quint64 m_generation = 0;
};
