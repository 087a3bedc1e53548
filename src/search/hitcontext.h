#pragma once

#include "common/searchtext.h"

#include <QString>
#include <QStringList>

// The line of context a hit shows, for the indexes of notebooks, day logs and the pad.
namespace HitContext {

// The most characters of a context line.
inline constexpr int kChars = 120;

// Whether every word begins a word of folded (a text as SearchText::fold gives it): what
// SearchText::matches says of the text, without folding it again.
bool holdsAll(const QString &folded, const QStringList &words);

// Where the first of the words begins a word of folded (a text as SearchText::fold gives it),
// or -1 when none does.
int firstMatch(const QString &folded, const QStringList &words);

// The context of a hit in fields, texts searched together (name first): the first field that
// holds every word; when no one field does, the fields holding some word joined by " | ".
QString ofFields(const QStringList &fields, const QStringList &words, QList<SearchText::Span> *spans);

// The context of a hit at position at of a long text: SearchText::contextLine of the part
// around it, with "..." where the text was cut, so that a long text costs no more than a
// short one.
QString around(const QString &text, int at, const QStringList &words, QList<SearchText::Span> *spans);

} // namespace HitContext
