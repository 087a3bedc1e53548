#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class NodeTree;

// Notebooks, day logs and message pad lines of twenty years of use, for measuring the search
// over them. Texts mix English and Russian words of a vocabulary of some thousands, used as
// a writer uses words (a few often, most rarely), with names, times and numbers. The same
// arguments always give the same data.

// Adds count nodes of the tree's kind (links, goals, contacts, calendar events or phrases)
// in groups up to eight levels deep, each with the texts such a node has.
void fillSearchNotebook(NodeTree &tree, int count, unsigned randomStart);

// Writes count day logs into logsFolder, one for each day back from lastDay, each about
// 2 KB of Rich Text Format as the textboard writes it.
void writeSearchDayLogs(const QString &logsFolder, const QDate &lastDay, int count, unsigned randomStart);

// count message pad lines, newest first.
QStringList searchPadLines(int count, unsigned randomStart);

// A word of the vocabulary, by rank (0 the most used).
QString searchWord(int rank);
