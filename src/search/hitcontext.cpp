#include "search/hitcontext.h"

#include <algorithm>

namespace HitContext {

namespace {

// Where word begins a word of folded at from or later; -1 for nowhere. A word is a run of
// word characters, so a place where it follows a separator (or the start) is a place where
// it begins a word of the text.
qsizetype wordAt(const QString &folded, const QString &word, qsizetype from)
{
    for (;;) {
        const qsizetype i = folded.indexOf(word, from);
        if (i <= 0 || !SearchText::isWordChar(folded[i - 1]))
            return i;
        from = i + 1;
    }
}

} // namespace

bool holdsAll(const QString &folded, const QStringList &words)
{
    if (words.isEmpty())
        return false;
    for (const QString &word : words) {
        if (word.isEmpty() || wordAt(folded, word, 0) < 0)
            return false;
    }
    return true;
}

int firstMatch(const QString &folded, const QStringList &words)
{
    qsizetype best = -1;
    for (const QString &word : words) {
        if (word.isEmpty())
            continue;
        const qsizetype i = wordAt(folded, word, 0);
        if (i >= 0 && (best < 0 || i < best))
            best = i;
    }
    return int(best);
}

QString ofFields(const QStringList &fields, const QStringList &words, QList<SearchText::Span> *spans)
{
    // Each field is folded once, and only as far as the first that holds every word.
    QStringList folded;
    folded.reserve(fields.size());
    const auto at = [&](qsizetype i) {
        // Positions in the folded field are positions in the field while folding kept its
        // length (it does for every letter but a few outside Latin and Cyrillic).
        return folded[i].size() == fields[i].size() ? firstMatch(folded[i], words) : -1;
    };
    for (qsizetype i = 0; i < fields.size(); ++i) {
        folded << SearchText::fold(fields[i]);
        if (holdsAll(folded[i], words))
            return around(fields[i], at(i), words, spans);
    }
    QStringList holding;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (firstMatch(folded[i], words) >= 0)
            holding << fields[i];
    }
    const QString joined = holding.join(QLatin1String(" | "));
    const QString foldedJoined = SearchText::fold(joined);
    return around(joined, foldedJoined.size() == joined.size() ? firstMatch(foldedJoined, words) : -1, words, spans);
}

QString around(const QString &text, int at, const QStringList &words, QList<SearchText::Span> *spans)
{
    // contextLine keeps a third of the line before the first match; the part handed to it
    // begins there, after the word it would cut, and ends just past a full line.
    int from = at < 0 ? 0 : std::max(0, at - kChars / 3);
    while (from > 0 && from < at && SearchText::isWordChar(text[from - 1]))
        ++from;
    const QString part = from == 0 && text.size() <= kChars + 1 ? text : text.mid(from, kChars + 1);
    QString line = SearchText::contextLine(part, words, kChars, spans);
    if (from > 0) {
        line.prepend(QLatin1String("..."));
        if (spans) {
            for (SearchText::Span &span : *spans)
                span.start += 3;
        }
    }
    return line;
}

} // namespace HitContext
