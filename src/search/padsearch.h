#pragma once

#include "search/searchhit.h"

#include <QStringList>

class MessagePad;

// The search over the message pad's lines (at most a few thousand): a scan of the lines
// folded once, folded again only when the pad's lines changed.
class PadSearch
{
public:
    explicit PadSearch(const MessagePad &pad) : m_pad(pad) {}

    // The lines holding every word (SearchText::words), newest first as the pad keeps them;
    // at most maxHits, and truncated (may be null) says whether there were more. Each hit:
    // Kind::Pad, the line's index (padLine) and the line as context.
    QList<SearchHit> search(const QStringList &words, int maxHits, bool *truncated);

private:
    void update();

    const MessagePad &m_pad;
    // The lines last folded, and their folded texts.
    QStringList m_lines;
    QStringList m_folded;
};
