#include "common/searchtext.h"

#include <algorithm>

namespace SearchText {

namespace {

// QString::toLower, and "ё" as "е".
QString foldByString(const QString &text)
{
    QString folded = text.toLower();
    for (QChar &c : folded) {
        if (c == QChar(0x0451)) // ё
            c = QChar(0x0435);  // е
    }
    return folded;
}

} // namespace

QString fold(const QString &text)
{
    // Character by character, which is what QString::toLower does for every character of
    // the Basic Multilingual Plane but one (U+0130, which lower-cases into two) and several
    // times faster; a text holding that one or a surrogate goes the whole way.
    QString folded(text.size(), Qt::Uninitialized);
    QChar *out = folded.data();
    const QChar *in = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = in[i].unicode();
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z')
                c = char16_t(c + 32);
        } else {
            if (QChar::isSurrogate(c) || c == 0x0130)
                return foldByString(text);
            c = char16_t(QChar::toLower(c));
            if (c == 0x0451) // ё
                c = 0x0435;  // е
        }
        out[i] = QChar(c);
    }
    return folded;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

QStringList words(const QString &typed)
{
    const QString folded = fold(typed);
    QStringList result;
    int i = 0;
    const int n = int(folded.size());
    while (i < n) {
        while (i < n && !isWordChar(folded[i]))
            ++i;
        const int start = i;
        while (i < n && isWordChar(folded[i]))
            ++i;
        if (i > start) {
            const QString word = folded.mid(start, i - start);
            if (!result.contains(word))
                result << word;
        }
    }
    return result;
}

QString ftsQuery(const QStringList &words)
{
    QStringList terms;
    for (QString word : words) {
        word.replace(QLatin1Char('"'), QLatin1String("\"\""));
        terms << QLatin1Char('"') + word + QLatin1String("\"*");
    }
    return terms.join(QLatin1String(" AND "));
}

namespace {

// Each position of folded where a word of the text begins.
std::vector<int> wordStarts(const QString &folded)
{
    std::vector<int> starts;
    bool inWord = false;
    for (int i = 0; i < int(folded.size()); ++i) {
        const bool w = isWordChar(folded[i]);
        if (w && !inWord)
            starts.push_back(i);
        inWord = w;
    }
    return starts;
}

} // namespace

QList<Span> matchSpans(const QString &text, const QStringList &words)
{
    QList<Span> spans;
    if (words.isEmpty())
        return spans;
    // Folding keeps the length of every character the searches meet (lower case of Latin
    // and Cyrillic letters, ё), so positions in the folded text are positions in text; a
    // text where it would not is searched as folded only.
    const QString folded = fold(text);
    if (folded.size() != text.size())
        return spans;
    for (const int start : wordStarts(folded)) {
        int longest = 0;
        for (const QString &word : words) {
            if (QStringView(folded).mid(start).startsWith(word))
                longest = std::max(longest, int(word.size()));
        }
        if (longest > 0)
            spans.append({start, longest});
    }
    return spans;
}

bool matches(const QString &text, const QStringList &words)
{
    if (words.isEmpty())
        return false;
    const QString folded = fold(text);
    const std::vector<int> starts = wordStarts(folded);
    for (const QString &word : words) {
        const bool found = std::any_of(starts.begin(), starts.end(), [&](int start) {
            return QStringView(folded).mid(start).startsWith(word);
        });
        if (!found)
            return false;
    }
    return true;
}

QString contextLine(const QString &text, const QStringList &words, int maxChars, QList<Span> *spans)
{
    QString line = text;
    for (QChar &c : line) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    QList<Span> found = matchSpans(line, words);
    maxChars = std::max(maxChars, 8);
    if (line.size() > maxChars) {
        const int first = found.isEmpty() ? 0 : found.first().start;
        int from = std::max(0, first - maxChars / 3);
        from = std::min<int>(from, int(line.size()) - maxChars);
        const QString head = from > 0 ? QStringLiteral("...") : QString();
        const bool cutEnd = from + maxChars < line.size();
        line = head + line.mid(from, maxChars) + (cutEnd ? QStringLiteral("...") : QString());
        QList<Span> moved;
        for (const Span &s : found) {
            if (s.start >= from && s.start + s.length <= from + maxChars)
                moved.append({s.start - from + int(head.size()), s.length});
        }
        found = moved;
    }
    if (spans)
        *spans = found;
    return line;
}

} // namespace SearchText
