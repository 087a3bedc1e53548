#include "search/padsearch.h"

#include "clock/messagepad.h"
#include "search/hitcontext.h"

void PadSearch::update()
{
    // The pad's list is shared with the copy kept here until the pad changes it, so the
    // comparison is mostly one of two pointers.
    const QStringList &lines = m_pad.lines();
    if (lines == m_lines)
        return;
    // A new line goes on top: the lines below it were folded already.
    const qsizetype added = lines.size() - m_lines.size();
    QStringList folded;
    folded.reserve(lines.size());
    const bool onTop = added > 0 && lines.mid(added) == m_lines;
    for (qsizetype i = 0; i < (onTop ? added : lines.size()); ++i)
        folded << SearchText::fold(lines[i]);
    if (onTop)
        folded << m_folded;
    m_lines = lines;
    m_folded = folded;
}

QList<SearchHit> PadSearch::search(const QStringList &words, int maxHits, bool *truncated)
{
    if (truncated)
        *truncated = false;
    QList<SearchHit> hits;
    if (words.isEmpty() || maxHits <= 0)
        return hits;
    update();
    for (qsizetype i = 0; i < m_folded.size(); ++i) {
        if (!HitContext::holdsAll(m_folded[i], words))
            continue;
        if (hits.size() == maxHits) {
            if (truncated)
                *truncated = true;
            break;
        }
        SearchHit hit;
        hit.kind = SearchHit::Kind::Pad;
        hit.padLine = int(i);
        const QString &line = m_lines[i];
        const int at = m_folded[i].size() == line.size() ? HitContext::firstMatch(m_folded[i], words) : -1;
        hit.context = HitContext::around(line, at, words, &hit.spans);
        hits.append(hit);
    }
    return hits;
}
