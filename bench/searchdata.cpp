/*
 * Generates deterministic search material from a shared vocabulary of 6000 syllable-built words,
 * drawn with a Zipf-like rank distribution. sentence() mixes these words with times, numbers and
 * names; fill() uses sentences to give each node kind its texts. fillSearchNotebook builds a tree
 * from them, writeSearchDayLogs serializes paragraphs to RTF files, and searchPadLines makes
 * timestamped lines. Every public function seeds its own generator from randomStart, while the
 * vocabulary uses a fixed seed of its own, so it does not depend on callers.
 */
#include "searchdata.h"

#include "notebooks/calendarnode.h"
#include "notebooks/contactnode.h"
#include "notebooks/goalnode.h"
#include "notebooks/linknode.h"
#include "notebooks/nodecommands.h"
#include "notebooks/phrasenode.h"
#include "notes/daylog.h"
#include "notes/rtfwriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Ranks run from 0 to 5999; zipfRank and searchWord both keep within that range.
constexpr int VocabularySize = 6000;

// Words from syllables: the first third Russian, the rest English-looking.
const QStringList &vocabulary()
{
    static const QStringList words = [] {
        static const char *const latin[] = {"ba", "ker", "pro", "ject", "re", "port", "mi", "na", "tel", "so",
                                            "lu", "dan", "ver", "ga", "mon", "ti", "ex", "pla", "cor", "dis"};
        static const char16_t *const cyrillic[] = {u"ва", u"ло", u"при", u"от", u"чёт", u"ка", u"ми", u"ра", u"ст",
                                                   u"бо", u"ну", u"ден", u"ке", u"за", u"ту", u"лен", u"ше", u"ри",
                                                   u"по", u"же"};
        std::mt19937 rng(7);
        QStringList list;
        QSet<QString> seen;
        while (list.size() < VocabularySize) {
            // Words at positions 0, 3, 6, … are Cyrillic, so the Cyrillic third is spread over all
            // ranks. The flag depends on list.size(), so a rejected duplicate is retried in the
            // same script.
            const bool russian = list.size() % 3 == 0;
            QString word;
            // One to four syllables, each taken from a 20-entry table.
            const int syllables = 1 + int(rng() % 4);
            for (int s = 0; s < syllables; ++s)
                word += russian ? QString::fromUtf16(cyrillic[rng() % 20]) : QString::fromLatin1(latin[rng() % 20]);
            // Duplicates are dropped so that each rank names a different word, though they still
            // use up draws.
            if (!seen.contains(word)) {
                seen.insert(word);
                list << word;
            }
        }
        return list;
    }();
    return words;
}

// A rank drawn as a writer uses words: rank r about as often as 1 / (r + 1).
int zipfRank(std::mt19937 &rng)
{
    // ln(6001), so exp(u · total) spans 1 up to just below 6001.
    static const double total = std::log(double(VocabularySize) + 1.0);
    const double u = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
    // Rank r comes out with probability ln((r+2)/(r+1)), about 1/(r+1). For example, u = 0.5 gives
    // exp(0.5 · ln 6001) ≈ 77.5, so rank 76, which means half of all draws land in ranks 0 to 76.
    // std::min keeps the result at 5999 or below.
    return std::min(VocabularySize - 1, int(std::exp(u * total)) - 1);
}

QString word(std::mt19937 &rng)
{
    return vocabulary()[zipfRank(rng)];
}

QString capitalized(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// A sentence of n words, now and then with a time, a number or a name.
QString sentence(std::mt19937 &rng, int n)
{
    static const char *const names[] = {"Anna", "Boris", "Olga", "Ivan", "Maria", "Peter", "Elena", "Sergey"};
    QStringList parts;
    for (int i = 0; i < n; ++i) {
        // Cases 0, 1 and 2 each come up once in 14 draws; the other 11 in 14 pick a vocabulary
        // word.
        switch (rng() % 14) {
        case 0:
            // The hour runs from 8 to 18 without padding and the minute is 00, 15, 30 or 45, as in
            // "8:45".
            parts << QStringLiteral("%1:%2").arg(8 + rng() % 11).arg((rng() % 4) * 15, 2, 10, QLatin1Char('0'));
            break;
        case 1: parts << QString::number(rng() % 5000); break;
        case 2: parts << QString::fromLatin1(names[rng() % 8]); break;
        default: parts << word(rng);
        }
    }
    return capitalized(parts.join(QLatin1Char(' '))) + QLatin1Char('.');
}

QString dayText(std::mt19937 &rng)
{
    const QLatin1Char zero('0');
    // Days stop at 28 so that every month is valid; the year is two digits, 00 to 99, in dd.MM.yy
    // form.
    const unsigned day = 1 + rng() % 28, month = 1 + rng() % 12, year = rng() % 100;
    return QStringLiteral("%1.%2.%3").arg(day, 2, 10, zero).arg(month, 2, 10, zero).arg(year, 2, 10, zero);
}

void fill(NodePayload &payload, std::mt19937 &rng, int n)
{
    // The text argument is always built first and uses its draws even when it is thrown away; it
    // is kept with a chance of 1 in oneIn.
    const auto maybe = [&](int oneIn, const QString &text) { return rng() % unsigned(oneIn) == 0 ? text : QString(); };
    switch (payload.kind()) {
    case NotebookKind::Goal: {
        // The static_casts rely on makePayload returning the concrete class that matches
        // payload.kind().
        auto &g = static_cast<GoalNode &>(payload);
        g.name = capitalized(word(rng) + QLatin1Char(' ') + word(rng));
        g.description = maybe(3, sentence(rng, 8));
        g.note = maybe(4, sentence(rng, 12));
        break;
    }
    case NotebookKind::Link: {
        auto &l = static_cast<LinkNode &>(payload);
        // The node index n is appended to the name.
        l.name = capitalized(word(rng) + QLatin1Char(' ') + word(rng)) + QLatin1Char(' ') + QString::number(n);
        l.url = QStringLiteral("https://www.%1.example.org/%2/%3?id=%4").arg(word(rng), word(rng), word(rng)).arg(n);
        l.hotKey = maybe(10, QStringLiteral("Ctrl+Alt+%1").arg(QChar(u'A' + char16_t(rng() % 26))));
        l.params = maybe(4, QStringLiteral("--open %1").arg(word(rng)));
        l.dir = maybe(4, QStringLiteral("/home/user/%1/%2").arg(word(rng), word(rng)));
        l.accessDate = dayText(rng);
        l.note = maybe(2, sentence(rng, 6) + QStringLiteral("\r\n") + sentence(rng, 5));
        break;
    }
    case NotebookKind::Contact: {
        auto &c = static_cast<ContactNode &>(payload);
        c.name = capitalized(word(rng));
        c.lastName = capitalized(word(rng));
        c.official = c.name + QLatin1Char(' ') + c.lastName;
        c.phone1 = QStringLiteral("+7 495 %1-%2")
                       .arg(rng() % 1000, 3, 10, QLatin1Char('0'))
                       .arg(rng() % 10000, 4, 10, QLatin1Char('0'));
        c.eMail = maybe(2, word(rng) + QLatin1Char('@') + word(rng) + QStringLiteral(".example.com"));
        c.address = maybe(3, sentence(rng, 5));
        c.birthday = maybe(3, dayText(rng));
        c.note = maybe(3, sentence(rng, 10));
        break;
    }
    case NotebookKind::Calendar: {
        auto &e = static_cast<CalendarNode &>(payload);
        e.event = sentence(rng, 4);
        e.eventDate = dayText(rng);
        e.eventTime = maybe(2, QStringLiteral("%1:00").arg(8 + rng() % 11));
        e.note = maybe(3, sentence(rng, 8));
        break;
    }
    case NotebookKind::Phrase: {
        auto &p = static_cast<PhraseNode &>(payload);
        p.name = capitalized(word(rng));
        p.phrase = sentence(rng, 12);
        p.note = maybe(5, sentence(rng, 5));
        break;
    }
    }
}

} // namespace

QString searchWord(int rank)
{
    return vocabulary()[std::clamp(rank, 0, VocabularySize - 1)];
}

void fillSearchNotebook(NodeTree &tree, int count, unsigned randomStart)
{
    std::mt19937 rng(randomStart);
    // Each entry is a node that can take children, with its depth; the top level is depth 1.
    std::vector<std::pair<TreeNode *, int>> parents; // node, depth
    for (int n = 0; n < count; ++n) {
        TreeNode *parent = nullptr;
        int depth = 1;
        // Mostly near the last nodes made, sometimes a new top-level group.
        if (!parents.empty() && rng() % 20 != 0) {
            const size_t window = std::min<size_t>(parents.size(), 50);
            const auto &[p, d] = parents[parents.size() - 1 - rng() % window];
            parent = p;
            depth = d + 1;
        }
        auto payload = makePayload(tree.kind());
        fill(*payload, rng, n);
        // The parent is focused before AddNodeTo is called with it.
        tree.setFocusedNode(parent);
        TreeNode *node = AddNodeTo(tree, parent ? 3 : 0, std::move(payload));
        // Nodes at depth 8 never become parents: a child of a depth-7 node has depth 8 and is not
        // pushed, so no node goes deeper.
        if (depth < 8)
            parents.emplace_back(node, depth);
    }
    // Clears focus and history once all nodes are added.
    tree.setFocusedNode(nullptr);
    tree.clearHistory();
}

void writeSearchDayLogs(const QString &logsFolder, const QDate &lastDay, int count, unsigned randomStart)
{
    std::mt19937 rng(randomStart);
    QDir().mkpath(logsFolder);
    for (int i = 0; i < count; ++i) {
        const QDate day = lastDay.addDays(-i);
        QTextDocument document;
        QTextCursor cursor(&document);
        QByteArray rtf;
        // Paragraphs of one to three sentences, some words bold, until about 2 KB.
        for (int p = 0; rtf.size() < 1900; ++p) {
            if (p > 0)
                cursor.insertBlock();
            const int sentences = 1 + int(rng() % 3);
            for (int s = 0; s < sentences; ++s) {
                QTextCharFormat format;
                format.setFontWeight(rng() % 6 == 0 ? QFont::Bold : QFont::Normal);
                cursor.insertText(sentence(rng, 5 + int(rng() % 8)) + QLatin1Char(' '), format);
            }
            rtf = writeRtf(document);
        }
        QFile file(QDir(logsFolder).filePath(dayLogFileName(day)));
        // A failed open or a short write ends the program through qFatal.
        if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
    }
}

QStringList searchPadLines(int count, unsigned randomStart)
{
    std::mt19937 rng(randomStart);
    QStringList lines;
    // Lines always count back from 15 December 2026, 18:00, whatever the other data's last day is.
    QDateTime when(QDate(2026, 12, 15), QTime(18, 0));
    for (int i = 0; i < count; ++i) {
        // Each line steps back 600 to 7799 seconds, so the first line is already at least ten
        // minutes before 18:00, for example "[15.12.26 17:50]".
        when = when.addSecs(-qint64(600 + rng() % 7200));
        const QString time = when.toString(QStringLiteral("dd.MM.yy hh:mm"));
        lines << QStringLiteral("[%1] %2").arg(time, sentence(rng, 4 + int(rng() % 6)));
    }
    return lines;
}
