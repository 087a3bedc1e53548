#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The rules every search of the program shares: what a typed search means, how a text is
// compared with it, and where a text shows the words it matched.
//
// A search is a list of words; a text matches when every word begins some word of the text
// (a word prefix). Comparison ignores case (Cyrillic included) and does not tell "ё" from
// "е". A word is a run of letters, digits and marks; everything else separates words.
namespace SearchText {

// The text as searches compare it: lower case, "ё" as "е".
QString fold(const QString &text);

// The typed search as words, folded, in the order typed, each once. Empty when nothing
// searchable was typed.
QStringList words(const QString &typed);

// Whether a letter, digit or mark (a character of a word).
bool isWordChar(QChar c);

// The query of SQLite's full-text index for the words: every word as a quoted prefix,
// joined by AND, so no typed character can act as an operator of the query language.
QString ftsQuery(const QStringList &words);

// A span of a text: position and length.
struct Span
{
    int start = 0;
    int length = 0;
    bool operator==(const Span &) const = default;
};

// Whether every word begins some word of text.
bool matches(const QString &text, const QStringList &words);
// Where the words begin words of text: each match as long as the word, in text order,
// overlapping matches merged.
QList<Span> matchSpans(const QString &text, const QStringList &words);

// One line of context around the first match: line breaks and tabs become blanks, and a
// text longer than maxChars is cut around the match, with "..." where it was cut. spans (may
// be null) gets the matches within the returned line.
QString contextLine(const QString &text, const QStringList &words, int maxChars, QList<Span> *spans);

} // namespace SearchText
