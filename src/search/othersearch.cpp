/*
 * Merges the hits of the notebook trees, the day logs and the message pad into titled groups for
 * the results window. The translated titles come from tr(), which looks texts up under the
 * "OtherSearch" context. Each place answers through its own index member, and search() keeps only
 * the places that have hits.
 */
#include "search/othersearch.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("OtherSearch", text);
}

} // namespace

OtherSearch::OtherSearch(NotebookSet &notebooks, const QString &programFolder, const MessagePad &pad)
    : m_notebooks(notebooks), m_dayLogs(programFolder + QStringLiteral("Logs")), m_pad(pad)
{
}

// A TreeId outside the listed cases falls through the switch and gets an empty title.
QString OtherSearch::treeTitle(TreeId id)
{
    switch (id) {
    case TreeId::Goal: return tr("Goals 1");
    case TreeId::Goal2: return tr("Goals 2");
    case TreeId::Goal3: return tr("Goals 3");
    case TreeId::Links: return tr("Links");
    case TreeId::Contacts: return tr("Contacts");
    case TreeId::Calendar: return tr("Calendar");
    case TreeId::Phrases: return tr("Phrases");
    }
    return {};
}

// Groups come out as the trees in TreeSpec::all() order, then day logs, then pad. The add lambda
// runs one finder, which fills group.truncated through its pointer, and keeps the group only when
// it has hits; every place gets the same maxHits.
QList<SearchGroup> OtherSearch::search(const QStringList &words, int maxHits)
{
    QList<SearchGroup> groups;
    if (words.isEmpty())
        return groups;
    const auto add = [&](const QString &title, const auto &find) {
        SearchGroup group;
        group.title = title;
        group.hits = find(&group.truncated);
        if (!group.hits.isEmpty())
            groups.append(group);
    };
    for (const TreeSpec &spec : TreeSpec::all()) {
        add(treeTitle(spec.id),
            [&](bool *truncated) { return m_notebooks.search(spec.id, words, maxHits, truncated); });
    }
    add(tr("Day logs"), [&](bool *truncated) { return m_dayLogs.search(words, maxHits, truncated); });
    add(tr("Message pad"), [&](bool *truncated) { return m_pad.search(words, maxHits, truncated); });
    return groups;
}
