/*
 * Keeps a word-prefix index from integer keys to texts, in two parts. The sorted part holds the
 * distinct folded words concatenated in m_chars, with the spans given by m_termStart, and each
 * word's ascending slots in m_postings, with its run given by m_postStart. The added part,
 * m_added, is an unsorted list of word and slot pairs from insert(). Keys map to slots through
 * m_keySlot, and slots map back through m_slotKey. remove() only marks a slot dead with kNone.
 * find() drops dead slots from its answer, and merge() folds the added part into the sorted part
 * and renumbers the live slots.
 */
#include "search/textindex.h"

#include "common/searchtext.h"

#include <QHashFunctions>

#include <algorithm>
#include <string_view>

namespace {

// The unsorted part grows to this many words before a search merges it into the sorted part:
// a search scans it word by word, a merge copies the sorted part once.
constexpr std::size_t kMaxAdded = 8192;
// Dead slots are merged away once there are this many and they are a quarter of all.
constexpr int kMinDeadForMerge = 1024;

// Every word order here compares UTF-16 code units through this view, so the sort in wordsOf,
// build and merge agrees with the binary search in termRange.
std::u16string_view viewOf(QStringView text)
{
    return {text.utf16(), std::size_t(text.size())};
}

// Calls f with each word of the folded text (maximal runs of word characters).
template<typename F>
void forEachWord(const QString &folded, F &&f)
{
    // A word is a maximal run of SearchText::isWordChar characters, so "a-b c" yields "a", "b" and
    // "c". Empty runs are never reported.
    const QChar *const data = folded.constData();
    const qsizetype n = folded.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && !SearchText::isWordChar(data[i]))
            ++i;
        const qsizetype start = i;
        while (i < n && SearchText::isWordChar(data[i]))
            ++i;
        if (i > start)
            f(QStringView(data + start, i - start));
    }
}

// compare() would throw if the position were out of range, but the size test before it keeps that
// from happening.
bool startsWith(std::u16string_view text, std::u16string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

// Returns the text's distinct folded words in code-unit order, so that a word repeated in one text
// adds only one entry to m_added.
std::vector<QString> TextIndex::wordsOf(const QString &text)
{
    std::vector<QString> words;
    forEachWord(SearchText::fold(text), [&](QStringView word) { words.push_back(word.toString()); });
    std::sort(words.begin(), words.end(),
              [](const QString &a, const QString &b) { return viewOf(a) < viewOf(b); });
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

void TextIndex::clear()
{
    m_chars.clear();
    // The leading 0 in both offset arrays lets term i span start[i] to start[i+1], so a fresh
    // index has size() - 1 = 0 terms.
    m_termStart.assign(1, 0);
    m_postStart.assign(1, 0);
    m_postings.clear();
    m_added.clear();
    m_slotKey.clear();
    m_keySlot.clear();
    m_live = 0;
    m_dead = 0;
}

namespace {

// The distinct words met while building, each numbered in order of appearance: an open
// addressing table of word numbers over the words' hashes.
class Dictionary
{
public:
    // The table size stays a power of two, starting at 65536, so hash & m_mask picks a bucket.
    Dictionary() : m_table(std::size_t(1) << 16, 0), m_mask(m_table.size() - 1) {}

    // Uses linear probing from the hash's bucket. The stored hash is compared before the string to
    // skip most string comparisons. A new word gets the next number in order of appearance.
    std::uint32_t number(QStringView word)
    {
        const auto hash = std::uint32_t(qHash(word));
        std::size_t i = hash & m_mask;
        for (; m_table[i] != 0; i = (i + 1) & m_mask) {
            const std::uint32_t n = m_table[i] - 1;
            if (m_hashes[n] == hash && QStringView(m_words[n]) == word)
                return n;
        }
        const auto n = std::uint32_t(m_words.size());
        m_words.push_back(word.toString());
        m_hashes.push_back(hash);
        m_table[i] = n + 1;
        // Growing past half full keeps probe runs short and guarantees that an empty bucket always
        // ends a probe.
        if (m_words.size() * 2 > m_table.size())
            grow();
        return n;
    }
    std::vector<QString> &words() { return m_words; }

private:
    // Doubles the table and reinserts every number from its stored hash, so no word is hashed
    // again.
    void grow()
    {
        m_table.assign(m_table.size() * 2, 0);
        m_mask = m_table.size() - 1;
        for (std::uint32_t n = 0; n < m_words.size(); ++n) {
            std::size_t i = m_hashes[n] & m_mask;
            while (m_table[i] != 0)
                i = (i + 1) & m_mask;
            m_table[i] = n + 1;
        }
    }

    std::vector<std::uint32_t> m_table; // word number + 1; 0: empty
    std::size_t m_mask;
    std::vector<QString> m_words;
    std::vector<std::uint32_t> m_hashes;
};

} // namespace

// Rebuilds from scratch, with text i given key i and slot i. Each word is numbered in order of
// appearance, then ranked in sorted order for the term layout.
void TextIndex::build(const std::vector<QString> &texts)
{
    clear();
    Dictionary dictionary;
    std::vector<std::uint32_t> textTerms;
    std::vector<std::uint32_t> textStart{0};
    textStart.reserve(texts.size() + 1);
    std::vector<std::uint32_t> local;
    for (const QString &text : texts) {
        local.clear();
        forEachWord(SearchText::fold(text), [&](QStringView word) { local.push_back(dictionary.number(word)); });
        // Deduplicating within one text keeps each slot at most once in any word's postings.
        std::sort(local.begin(), local.end());
        local.erase(std::unique(local.begin(), local.end()), local.end());
        textTerms.insert(textTerms.end(), local.begin(), local.end());
        textStart.push_back(std::uint32_t(textTerms.size()));
    }
    std::vector<QString> &terms = dictionary.words();

    // The words in sorted order, and each word's place in it.
    std::vector<std::uint32_t> order(terms.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return viewOf(terms[a]) < viewOf(terms[b]); });
    std::vector<std::uint32_t> rank(terms.size());
    qsizetype chars = 0;
    for (std::uint32_t r = 0; r < order.size(); ++r) {
        rank[order[r]] = r;
        chars += terms[order[r]].size();
    }
    m_chars.reserve(chars);
    m_termStart.reserve(terms.size() + 1);
    for (const std::uint32_t number : order) {
        m_chars.append(terms[number]);
        m_termStart.push_back(std::uint32_t(m_chars.size()));
    }
    terms.clear();

    // Postings by counting: the texts are visited in slot order, so each word's slots come
    // out sorted.
    std::vector<std::uint32_t> next(order.size() + 1, 0);
    // Uses a counting sort. With words ranked 0 and 1 appearing in 2 and 1 texts, next becomes
    // [0,2,1], then [0,2,3] after the prefix sums: rank 0 owns postings 0–1 and rank 1 owns
    // postings 2.
    for (const std::uint32_t number : textTerms)
        ++next[rank[number] + 1];
    for (std::size_t r = 1; r < next.size(); ++r)
        next[r] += next[r - 1];
    // The starts are copied before next is advanced as a write cursor below.
    m_postStart = next;
    m_postings.resize(textTerms.size());
    // Visiting slots in ascending order makes every word's run of postings come out sorted without
    // a further sort.
    for (std::uint32_t slot = 0; slot < texts.size(); ++slot) {
        for (std::uint32_t i = textStart[slot]; i < textStart[slot + 1]; ++i)
            m_postings[next[rank[textTerms[i]]]++] = slot;
    }

    m_slotKey.resize(texts.size());
    m_keySlot.resize(texts.size());
    for (std::uint32_t slot = 0; slot < texts.size(); ++slot)
        m_slotKey[slot] = m_keySlot[slot] = slot;
    m_live = int(texts.size());
}

// Slots are only ever appended, so any slot given here is above every slot of the sorted part,
// which merge() relies on. Keys never seen before get kNone entries for the gap.
void TextIndex::newSlot(Key key)
{
    if (key >= m_keySlot.size())
        m_keySlot.resize(std::size_t(key) + 1, kNone);
    const auto slot = std::uint32_t(m_slotKey.size());
    m_slotKey.push_back(key);
    m_keySlot[key] = slot;
    ++m_live;
}

void TextIndex::insert(Key key, const QString &text)
{
    // A key never holds two live slots. Its old slot's postings stay in place until merge() but
    // are dropped as dead. A re-inserted key also moves to the end of slot order.
    remove(key);
    newSlot(key);
    const std::uint32_t slot = m_keySlot[key];
    for (QString &word : wordsOf(text))
        m_added.emplace_back(std::move(word), slot);
}

void TextIndex::remove(Key key)
{
    if (!contains(key))
        return;
    m_slotKey[m_keySlot[key]] = kNone;
    m_keySlot[key] = kNone;
    --m_live;
    ++m_dead;
}

// An example of the dead-slot test: 1024 dead slots out of 4096 gives 1024 * 4 >= 4096, so a merge
// is due. The minimum keeps small indexes from merging after every few removals.
bool TextIndex::needsMerge() const
{
    return m_added.size() > kMaxAdded
           || (m_dead >= kMinDeadForMerge && std::size_t(m_dead) * 4 >= m_slotKey.size());
}

// Returns the half-open range of sorted terms that begin with word. For terms [ab, abc, abd, b]
// and "ab", first is 0. The second search, which works because prefix matches are contiguous in
// sorted order, stops at 3, so the range is [0,3).
std::pair<std::uint32_t, std::uint32_t> TextIndex::termRange(QStringView word) const
{
    const auto terms = std::uint32_t(m_termStart.size() - 1);
    const std::u16string_view w = viewOf(word);
    // First term not less than word, then the first after it that does not begin with it.
    std::uint32_t lo = 0, hi = terms;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (viewOf(term(mid)) < w)
            lo = mid + 1;
        else
            hi = mid;
    }
    const std::uint32_t first = lo;
    hi = terms;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (startsWith(viewOf(term(mid)), w))
            lo = mid + 1;
        else
            hi = mid;
    }
    return {first, lo};
}

// Returns the live keys whose text holds a word beginning with each of the given words, in
// ascending slot order. This is not key order once keys have been re-inserted.
std::vector<TextIndex::Key> TextIndex::find(const QStringList &words)
{
    if (words.isEmpty() || m_live == 0)
        return {};
    if (needsMerge())
        merge();

    struct Word
    {
        std::uint32_t from, to; // a run of m_postings
        std::vector<std::uint32_t> added;
        std::size_t size() const { return (to - from) + added.size(); }
    };
    std::vector<Word> found;
    found.reserve(std::size_t(words.size()));
    for (const QString &text : words) {
        Word word;
        const auto [first, last] = termRange(text);
        word.from = m_postStart[first];
        word.to = m_postStart[last];
        const std::u16string_view w = viewOf(text);
        for (const auto &[term, slot] : m_added) {
            if (startsWith(viewOf(term), w))
                word.added.push_back(slot);
        }
        // A word with no match at all ends the search, since no slot can hold every word.
        if (word.size() == 0)
            return {};
        found.push_back(std::move(word));
    }
    // The rarest word first: the set only shrinks from there.
    std::sort(found.begin(), found.end(), [](const Word &a, const Word &b) { return a.size() < b.size(); });

    // Uses one bit per slot. With 130 slots there are 3 blocks, and slot 70 is bit 6 of block 1.
    const std::size_t blocks = (m_slotKey.size() + 63) / 64;
    std::vector<std::uint64_t> hits(blocks, 0), word(blocks);
    const auto mark = [](std::vector<std::uint64_t> &bits, std::uint32_t slot) {
        bits[slot >> 6] |= std::uint64_t(1) << (slot & 63);
    };
    for (std::size_t i = 0; i < found.size(); ++i) {
        // The rarest word's bits go straight into hits, and every later word is marked into a
        // cleared scratch set and ANDed in.
        std::vector<std::uint64_t> &bits = i == 0 ? hits : word;
        if (i > 0)
            std::fill(word.begin(), word.end(), 0);
        for (std::uint32_t p = found[i].from; p < found[i].to; ++p)
            mark(bits, m_postings[p]);
        for (const std::uint32_t slot : found[i].added)
            mark(bits, slot);
        if (i > 0) {
            std::uint64_t any = 0;
            for (std::size_t b = 0; b < blocks; ++b)
                any |= (hits[b] &= word[b]);
            // An empty intersection ends the search early.
            if (!any)
                return {};
        }
    }

    std::vector<Key> keys;
    for (std::size_t b = 0; b < blocks; ++b) {
        // Walks the set bits from low to high: ctz finds the lowest one, and bits &= bits - 1
        // clears it. Slots removed since the last merge may still be marked, so the kNone test
        // drops them.
        for (std::uint64_t bits = hits[b]; bits; bits &= bits - 1) {
            const std::size_t slot = b * 64 + std::size_t(__builtin_ctzll(bits));
            if (m_slotKey[slot] != kNone)
                keys.push_back(m_slotKey[slot]);
        }
    }
    return keys;
}

// Dead slots are dropped and live ones are renumbered densely in their old order. Sorted postings
// and added pairs of the same word are combined, and any term left with no live posting is
// omitted.
void TextIndex::merge()
{
    // Live slots keep their order under new numbers.
    std::vector<std::uint32_t> renumbered(m_slotKey.size(), kNone);
    std::vector<Key> slotKey;
    slotKey.reserve(std::size_t(m_live));
    for (std::size_t slot = 0; slot < m_slotKey.size(); ++slot) {
        if (m_slotKey[slot] != kNone) {
            renumbered[slot] = std::uint32_t(slotKey.size());
            slotKey.push_back(m_slotKey[slot]);
        }
    }
    // Sorting by word and then by slot keeps each added word's slots ascending. Since added slots
    // all follow the sorted part's, appending them after the sorted run keeps each run ascending.
    std::sort(m_added.begin(), m_added.end(), [](const auto &a, const auto &b) {
        const int c = viewOf(a.first).compare(viewOf(b.first));
        return c != 0 ? c < 0 : a.second < b.second;
    });

    QString chars;
    chars.reserve(m_chars.size());
    std::vector<std::uint32_t> termStart{0}, postStart{0}, postings;
    termStart.reserve(m_termStart.size());
    postStart.reserve(m_postStart.size());
    postings.reserve(m_postings.size() + m_added.size());
    const auto terms = std::uint32_t(m_termStart.size() - 1);
    std::uint32_t i = 0;
    std::size_t j = 0;
    while (i < terms || j < m_added.size()) {
        // The smaller of the next sorted term and the next added word; both when equal.
        const bool fromSorted = i < terms
                                && (j == m_added.size() || viewOf(term(i)) <= viewOf(m_added[j].first));
        const QStringView text = fromSorted ? term(i) : QStringView(m_added[j].first);
        const std::size_t before = postings.size();
        // Slots of the sorted part all come before those of the added part.
        if (fromSorted) {
            for (std::uint32_t p = m_postStart[i]; p < m_postStart[i + 1]; ++p) {
                if (renumbered[m_postings[p]] != kNone)
                    postings.push_back(renumbered[m_postings[p]]);
            }
            ++i;
        }
        // Runs for a sorted term equal to the next added words, as well as for an added word
        // alone, taking every pair with that text.
        while (j < m_added.size() && viewOf(m_added[j].first) == viewOf(text)) {
            if (renumbered[m_added[j].second] != kNone)
                postings.push_back(renumbered[m_added[j].second]);
            ++j;
        }
        // A term whose slots are all dead leaves no trace in the new sorted part.
        if (postings.size() > before) {
            chars.append(text);
            termStart.push_back(std::uint32_t(chars.size()));
            postStart.push_back(std::uint32_t(postings.size()));
        }
    }
    chars.squeeze();
    m_chars = std::move(chars);
    m_termStart = std::move(termStart);
    m_postStart = std::move(postStart);
    m_postings = std::move(postings);
    m_added.clear();
    m_added.shrink_to_fit();
    // Keys of dead slots already hold kNone from remove(), so only live keys need their new slots
    // written.
    for (std::uint32_t slot = 0; slot < slotKey.size(); ++slot)
        m_keySlot[slotKey[slot]] = slot;
    m_slotKey = std::move(slotKey);
    m_dead = 0;
}

// The sum is an estimate from the containers' capacities plus each added word's characters, with a
// fixed 16 bytes counted per added word.
std::size_t TextIndex::memoryBytes() const
{
    std::size_t bytes = std::size_t(m_chars.capacity()) * sizeof(QChar)
                        + (m_termStart.capacity() + m_postStart.capacity() + m_postings.capacity()
                           + m_slotKey.capacity() + m_keySlot.capacity())
                              * sizeof(std::uint32_t)
                        + m_added.capacity() * sizeof(m_added.front());
    for (const auto &[word, slot] : m_added)
        bytes += std::size_t(word.capacity()) * sizeof(QChar) + 16;
    return bytes;
}
