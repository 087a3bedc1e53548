#pragma once

#include "common/searchtext.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class TreeNode;

// One place a search found every word, with what the results window shows of it and what
// it needs to take the user there.
struct SearchHit
{
    enum class Kind { Task, Archived, Node, DayLog, Pad };

    Kind kind = Kind::Task;
    // When the place was last written to (a task's start, an archived row's leaving, a day
    // log's day, a pad line's place): a group lists its hits newest first.
    QDateTime when;
    // The line shown, and where the words are in it (shown in bold).
    QString context;
    QList<SearchText::Span> spans;

    // Task: the row's rowid in `tasks`; Archived: the row's rowid in `archive`.
    qint64 rowid = 0;
    // Task: the row is not in the list as it is shown now (its view or a hide flag leaves
    // it out).
    bool hiddenInList = false;
    // Node: which tree (a TreeId as int) and the node; valid while the tree is unchanged.
    int tree = -1;
    const TreeNode *node = nullptr;
    // DayLog: the day, and where the first match lies in the log's plain text.
    QDate day;
    int offset = 0;
    // Pad: the line's index in the pad's lines (0 is the newest).
    int padLine = -1;
};

// The hits of one place ("Tasks", "Archive", a notebook's name, "Day logs", "Message pad"),
// newest first, in the order the results window shows the groups.
struct SearchGroup
{
    QString title;
    QList<SearchHit> hits;
    // More hits than were kept (each group keeps at most a few hundred).
    bool truncated = false;
};
