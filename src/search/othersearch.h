#pragma once

#include "search/daylogindex.h"
#include "search/notebookindex.h"
#include "search/padsearch.h"
#include "search/searchhit.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class MessagePad;
class NotebookSet;

// The search over everything but the task tables: the seven notebook trees, the day logs of
// the program folder's Logs/ and the message pad. The main window makes it at the first
// search and keeps it; the notebooks and the pad must outlive it.
//
// Each place is indexed at its first search and kept up to date from then on: the trees by
// their signals, the pad by its lines; the day logs by refreshDayLogs(), which reads only
// new and changed logs (the results window calls it when it opens; the first search calls it
// too).
class OtherSearch
{
public:
    // Hits kept per group.
    static constexpr int kMaxHits = 200;

    // programFolder ends with a separator, as the frame gives it.
    OtherSearch(NotebookSet &notebooks, const QString &programFolder, const MessagePad &pad);

    // The groups of words (SearchText::words of what was typed): one for each notebook tree
    // with hits, titled with the tree's name ("Goals 1" .. "Phrases"), in the order of the
    // notebook pages; then "Day logs", then "Message pad"; each with at most maxHits hits,
    // newest first where they have a date. No words, no groups.
    QList<SearchGroup> search(const QStringList &words, int maxHits = kMaxHits);

    // Reads the day logs that are new or changed since the last refresh and forgets those
    // that are gone; returns how many were read.
    int refreshDayLogs() { return m_dayLogs.refresh(); }
    // The days with a log as of the last refresh, oldest first.
    QList<QDate> dayLogDays() const { return m_dayLogs.days(); }

    // A Node hit names its node only while this is what it was when the hit was found: the
    // trees have not changed since.
    quint64 notebookGeneration() const { return m_notebooks.generation(); }

    // The title of a tree's group.
    static QString treeTitle(TreeId id);

    NotebookIndex &notebooks() { return m_notebooks; }
    DayLogIndex &dayLogs() { return m_dayLogs; }

private:
    NotebookIndex m_notebooks;
    DayLogIndex m_dayLogs;
    PadSearch m_pad;
};
