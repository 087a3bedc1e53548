/*
 * Keeps one text index per notebook tree, built from the whole tree on its first search and then
 * kept current by the tree's signals: insertions add and removals free node keys, payload changes
 * re-index one node, and a reset empties everything until the next search builds it again. Keys
 * are positions in per-tree vectors, and freed keys are reused before new ones are appended. Every
 * change bumps m_generation; changes that may reorder nodes also mark the tree order stale, and
 * search() recomputes the ranks only when it needs them. Dated hits come first, newest first, then
 * undated hits in tree order.
 */
#include "search/notebookindex.h"

#include "notebooks/calendarnode.h"
#include "notebooks/contactnode.h"
#include "notebooks/goalnode.h"
#include "notebooks/linknode.h"
#include "notebooks/nodetree.h"
#include "notebooks/notebookset.h"
#include "notebooks/phrasenode.h"
#include "search/hitcontext.h"
#include "store/dmydate.h"

#include <QTime>

#include <algorithm>
#include <limits>

namespace {

using Key = TextIndex::Key;

// The rank updateOrder gives a key that has no node in the tree (a free key).
constexpr quint32 kNoRank = std::numeric_limits<quint32>::max();
// whenValue's result for a node with no date; search treats any negative value as undated.
constexpr qint64 kNoWhen = -1;
// Sort keys: dated hits below kUndated, newest first; the others after them in tree order.
constexpr quint64 kUndated = quint64(1) << 62;

// Tries "h:mm", then "h:mm:ss", on the trimmed text; "9:05" gives 09:05, "9:05:30" falls through
// to the second format, and text neither format parses ("noon", empty) gives midnight, so a dated
// event always has a valid time.
QTime timeOf(const QString &text)
{
    for (const QString &format : {QStringLiteral("h:mm"), QStringLiteral("h:mm:ss")}) {
        const QTime time = QTime::fromString(text.trimmed(), format);
        if (time.isValid())
            return time;
    }
    return QTime(0, 0);
}

// A node's date and time, as written (no time zone applies to them); day invalid for none.
struct NodeMoment
{
    QDate day;
    QTime time;
};

// A calendar event gives its event date and time; a link gives its access date at midnight. Any
// other kind, or a null payload, gives an invalid day.
NodeMoment momentOf(const NodePayload *payload)
{
    if (!payload)
        return {};
    if (payload->kind() == NotebookKind::Calendar) {
        const auto &event = static_cast<const CalendarNode &>(*payload);
        const QDate day = DmyDate::fromText(event.eventDate);
        return {day, day.isValid() ? timeOf(event.eventTime) : QTime()};
    }
    if (payload->kind() == NotebookKind::Link)
        return {DmyDate::fromText(static_cast<const LinkNode &>(*payload).accessDate), QTime(0, 0)};
    return {};
}

// The moment as seconds from the start of the Julian day count, positive for every date a
// node can name; kNoWhen for none.
qint64 whenValue(const NodePayload *payload)
{
    const NodeMoment moment = momentOf(payload);
    const qint64 day = moment.day.isValid() ? moment.day.toJulianDay() : -1;
    // For example, Julian day 2460000 at 12:30 gives 2460000 * 86400 + 45000; the day count is
    // checked first, so an invalid time is never read.
    return day < 0 ? kNoWhen : day * 86400 + moment.time.msecsSinceStartOfDay() / 1000;
}

} // namespace

// Invariant: keys maps exactly the non-null entries of nodes to their keys, and freeKeys holds the
// keys whose node is null. rank may be shorter than nodes after add(), but every insertion also
// sets orderStale.
struct NotebookIndex::Tree
{
    NodeTree *tree = nullptr;
    bool built = false;
    TextIndex index;
    // By key: the node (null for a free key) and its date as whenValue.
    std::vector<const TreeNode *> nodes;
    std::vector<qint64> when;
    std::vector<Key> freeKeys;
    QHash<const TreeNode *, Key> keys;
    // By key: the node's place in tree order, valid while orderStale is false.
    std::vector<quint32> rank;
    bool orderStale = true;
    // The insertion announced last.
    TreeNode *insertParent = nullptr;
    int insertFirst = 0;
    int insertLast = -1;
};

// One Tree per TreeSpec, owned by m_trees; the handlers capture a raw pointer to it, and their
// connections end when m_receiver is destroyed.
NotebookIndex::NotebookIndex(NotebookSet &notebooks)
{
    for (const TreeSpec &spec : TreeSpec::all()) {
        auto t = std::make_unique<Tree>();
        t->tree = &notebooks.tree(spec.id);
        Tree *tree = t.get();
        NodeTree *nodeTree = t->tree;
        QObject::connect(nodeTree, &NodeTree::nodesAboutToBeInserted, &m_receiver,
                         [tree](TreeNode *parent, int first, int last) {
                             tree->insertParent = parent;
                             tree->insertFirst = first;
                             tree->insertLast = last;
                         });
        QObject::connect(nodeTree, &NodeTree::nodesInserted, &m_receiver, [this, tree] {
            TreeNode *parent = tree->insertParent;
            // An unbuilt tree tracks nothing, since its first build reads every node anyway. Rows
            // past childCount are skipped.
            if (tree->built && parent) {
                for (int row = tree->insertFirst; row <= tree->insertLast && row < parent->childCount(); ++row)
                    addSubtree(*tree, parent->child(row));
            }
            tree->insertParent = nullptr;
            changed(*tree, true);
        });
        QObject::connect(nodeTree, &NodeTree::nodesAboutToBeRemoved, &m_receiver,
                         [this, tree](TreeNode *parent, int first, int last) {
                             // Runs before the rows go, while their nodes still exist and can be
                             // walked and looked up.
                             if (tree->built) {
                                 for (int row = first; row <= last && row < parent->childCount(); ++row)
                                     removeSubtree(*tree, parent->child(row));
                             }
                             changed(*tree, true);
                         });
        // A move changes no text or date, only where nodes stand in tree order.
        QObject::connect(nodeTree, &NodeTree::nodeAboutToBeMoved, &m_receiver,
                         [this, tree] { changed(*tree, true); });
        QObject::connect(nodeTree, &NodeTree::payloadChanged, &m_receiver, [this, tree](TreeNode *node) {
            if (tree->built)
                reindex(*tree, node);
            // Payload edits keep the tree order; the date is refreshed by reindex.
            changed(*tree, false);
        });
        // The old nodes are freed between the reset's two signals: they leave the index first.
        QObject::connect(nodeTree, &NodeTree::aboutToReset, &m_receiver, [this, tree] {
            // With built false, the next search rebuilds from the new nodes; clearing here keeps
            // no pointer to the freed ones.
            tree->built = false;
            tree->index.clear();
            tree->nodes.clear();
            tree->when.clear();
            tree->freeKeys.clear();
            tree->keys.clear();
            tree->rank.clear();
            changed(*tree, true);
        });
        m_trees[size_t(spec.id)] = std::move(t);
    }
}

NotebookIndex::~NotebookIndex() = default;

// The searchable texts of a payload, name first, as ofFields expects; a null payload or an
// unlisted kind gives none. The index sees them joined by newlines.
QStringList NotebookIndex::fieldsOf(const NodePayload *payload)
{
    if (!payload)
        return {};
    switch (payload->kind()) {
    case NotebookKind::Goal: {
        const auto &goal = static_cast<const GoalNode &>(*payload);
        return {goal.name, goal.description, goal.note};
    }
    case NotebookKind::Link: {
        const auto &link = static_cast<const LinkNode &>(*payload);
        return {link.name, link.url, link.params, link.dir, link.hotKey, link.accessDate, link.note};
    }
    case NotebookKind::Contact: {
        const auto &c = static_cast<const ContactNode &>(*payload);
        return {c.official, c.name, c.middleName, c.lastName, c.nickName, c.phone1, c.phone2, c.eMail,
                c.webPage, c.address, c.hotKey, c.birthday, c.nameDay, c.specialDay, c.note};
    }
    case NotebookKind::Calendar: {
        const auto &event = static_cast<const CalendarNode &>(*payload);
        return {event.event, event.eventDate, event.eventTime, event.note};
    }
    case NotebookKind::Phrase: {
        const auto &phrase = static_cast<const PhraseNode &>(*payload);
        return {phrase.name, phrase.phrase, phrase.hotKey, phrase.note};
    }
    }
    return {};
}

bool NotebookIndex::isBuilt(TreeId id) const
{
    return m_trees[size_t(id)]->built;
}

// orderChanged is false only when no node can have moved in tree order.
void NotebookIndex::changed(Tree &t, bool orderChanged)
{
    ++m_generation;
    if (orderChanged)
        t.orderStale = true;
}

// Keys are positions in allNodes, so the rank of each key is the key itself and the order is fresh
// at once; there are no free keys after a build.
void NotebookIndex::build(Tree &t)
{
    const std::vector<TreeNode *> all = t.tree->allNodes();
    std::vector<QString> texts;
    texts.reserve(all.size());
    t.nodes.assign(all.begin(), all.end());
    t.when.resize(all.size());
    t.keys.clear();
    t.keys.reserve(qsizetype(all.size()));
    t.freeKeys.clear();
    t.rank.resize(all.size());
    for (std::size_t key = 0; key < all.size(); ++key) {
        const NodePayload *payload = all[key]->payload();
        texts.push_back(fieldsOf(payload).join(QLatin1Char('\n')));
        t.when[key] = whenValue(payload);
        t.keys.insert(all[key], Key(key));
        t.rank[key] = quint32(key);
    }
    t.index.build(texts);
    t.orderStale = false;
    t.built = true;
}

// Reuses the last freed key, else appends one whose date starts as kNoWhen until reindex sets it.
void NotebookIndex::add(Tree &t, const TreeNode *node)
{
    Key key;
    if (!t.freeKeys.empty()) {
        key = t.freeKeys.back();
        t.freeKeys.pop_back();
    } else {
        key = Key(t.nodes.size());
        t.nodes.push_back(nullptr);
        t.when.push_back(kNoWhen);
    }
    t.nodes[key] = node;
    t.keys.insert(node, key);
    reindex(t, node);
}

// A node without a key (for example one of an unbuilt tree) is ignored.
void NotebookIndex::reindex(Tree &t, const TreeNode *node)
{
    const auto found = t.keys.constFind(node);
    if (found == t.keys.cend())
        return;
    t.index.insert(*found, fieldsOf(node->payload()).join(QLatin1Char('\n')));
    t.when[*found] = whenValue(node->payload());
}

void NotebookIndex::addSubtree(Tree &t, const TreeNode *top)
{
    std::vector<const TreeNode *> stack{top};
    while (!stack.empty()) {
        const TreeNode *node = stack.back();
        stack.pop_back();
        add(t, node);
        // Children are pushed last first, so they are popped, and keyed, in row order.
        for (int row = node->childCount() - 1; row >= 0; --row)
            stack.push_back(node->child(row));
    }
}

// Frees the key of every indexed node under top, top included; a node without a key is skipped but
// its children are still visited.
void NotebookIndex::removeSubtree(Tree &t, const TreeNode *top)
{
    std::vector<const TreeNode *> stack{top};
    while (!stack.empty()) {
        const TreeNode *node = stack.back();
        stack.pop_back();
        const auto found = t.keys.constFind(node);
        if (found != t.keys.cend()) {
            const Key key = *found;
            t.index.remove(key);
            t.nodes[key] = nullptr;
            t.freeKeys.push_back(key);
            t.keys.erase(found);
        }
        for (int row = 0; row < node->childCount(); ++row)
            stack.push_back(node->child(row));
    }
}

void NotebookIndex::updateOrder(Tree &t)
{
    // Ranks count only keyed nodes, in allNodes order, so they stay dense; free keys keep kNoRank.
    t.rank.assign(t.nodes.size(), kNoRank);
    quint32 rank = 0;
    for (const TreeNode *node : t.tree->allNodes()) {
        const auto found = t.keys.constFind(node);
        if (found != t.keys.cend())
            t.rank[*found] = rank++;
    }
    t.orderStale = false;
}

QList<SearchHit> NotebookIndex::search(TreeId id, const QStringList &words, int maxHits, bool *truncated)
{
    if (truncated)
        *truncated = false;
    Tree &t = *m_trees[size_t(id)];
    if (words.isEmpty() || maxHits <= 0)
        return {};
    if (!t.built)
        build(t);
    const std::vector<Key> keys = t.index.find(words);
    if (keys.empty())
        return {};
    if (t.orderStale)
        updateOrder(t);

    std::vector<std::pair<quint64, Key>> order;
    order.reserve(keys.size());
    for (const Key key : keys) {
        const qint64 when = t.when[key];
        // A later moment gives a smaller sort key: when 100 maps to kUndated - 101, which sorts
        // before when 50 at kUndated - 51. Undated hits start at kUndated and follow their rank.
        // Real values (about 2.1e11 seconds today) stay far below 2^62, and equal sort keys fall
        // back to the node key.
        order.emplace_back(when >= 0 ? kUndated - 1 - quint64(when) : kUndated + t.rank[key], key);
    }
    const auto kept = std::min<std::size_t>(order.size(), std::size_t(maxHits));
    // Only the first kept entries are put in order; the rest stay unsorted.
    std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(kept), order.end());
    if (truncated)
        *truncated = order.size() > kept;

    QList<SearchHit> hits;
    hits.reserve(qsizetype(kept));
    for (std::size_t i = 0; i < kept; ++i) {
        const TreeNode *node = t.nodes[order[i].second];
        SearchHit hit;
        hit.kind = SearchHit::Kind::Node;
        hit.tree = int(id);
        hit.node = node;
        // The moment as written, in UTC: no time zone moves it, nor costs a look-up per hit.
        const qint64 when = t.when[order[i].second];
        // Splits the seconds back into the Julian day and the time within it, the inverse of
        // whenValue.
        if (when != kNoWhen) {
            hit.when = QDateTime(QDate::fromJulianDay(when / 86400),
                                 QTime::fromMSecsSinceStartOfDay(int(when % 86400) * 1000), Qt::UTC);
        }
        hit.context = HitContext::ofFields(fieldsOf(node->payload()), words, &hit.spans);
        hits.append(hit);
    }
    return hits;
}

std::size_t NotebookIndex::memoryBytes() const
{
    std::size_t bytes = 0;
    for (const auto &t : m_trees) {
        // An estimate: vectors by capacity, and for the hash a per-entry guess rather than a
        // measured size.
        bytes += t->index.memoryBytes() + t->nodes.capacity() * sizeof(void *)
                 + t->when.capacity() * sizeof(qint64) + t->rank.capacity() * sizeof(quint32)
                 + t->freeKeys.capacity() * sizeof(Key)
                 // a QHash node holds the pointer and the key, plus its span's share
                 + std::size_t(t->keys.capacity()) * (sizeof(void *) + sizeof(Key) + 8);
    }
    return bytes;
}
