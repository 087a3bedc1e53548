#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <utility>
#include <vector>

// An index of texts for word-prefix search as SearchText defines it: a text is found by a
// search when every searched word begins a word of the text, folded (SearchText::fold).
//
// Each text is kept under a key the caller chooses (small numbers, as used for a vector
// index: the index keeps a slot per key up to the largest). The text itself is not kept, only
// its words: each distinct folded word of all texts once, in sorted order, with the sorted
// list of the texts holding it (its postings). A searched word is a range of that order,
// found by binary search, and the texts of its range are one run of the postings; the runs
// of the searched words are intersected.
//
// Texts are added, replaced and removed one by one. A changed text goes into a small unsorted
// part beside the sorted one, and its old words are left behind as dead postings; the next
// search after that part has grown, or after many texts were dropped, merges everything back
// into the sorted part in one pass.
class TextIndex
{
public:
    using Key = std::uint32_t;

    TextIndex() = default;

    // Replaces the whole content: texts[k] is the text of key k (an empty text holds no
    // word, and no search finds it).
    void build(const std::vector<QString> &texts);
    // Adds the text of key, replacing what key had.
    void insert(Key key, const QString &text);
    // Forgets key's text; nothing when key has none.
    void remove(Key key);
    void clear();

    bool contains(Key key) const { return key < m_keySlot.size() && m_keySlot[key] != kNone; }
    // Number of keys with a text.
    int count() const { return m_live; }

    // The keys whose text holds every word, in no particular order. words are folded words
    // as SearchText::words gives them; none finds nothing.
    std::vector<Key> find(const QStringList &words);

    // The sorted part's words, postings and key tables and the unsorted part, in bytes.
    std::size_t memoryBytes() const;

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    // The distinct folded words of text, sorted.
    static std::vector<QString> wordsOf(const QString &text);
    QStringView term(std::uint32_t i) const
    {
        return QStringView(m_chars).mid(m_termStart[i], m_termStart[i + 1] - m_termStart[i]);
    }
    // The sorted part's terms that begin with word: [first, last).
    std::pair<std::uint32_t, std::uint32_t> termRange(QStringView word) const;
    void newSlot(Key key);
    bool needsMerge() const;
    // Rebuilds the sorted part from the live postings of both parts, slots renumbered.
    void merge();

    // The sorted part: terms as one run of characters with their starts (one more than
    // terms), and for term i its slots postings[postStart[i], postStart[i + 1]).
    QString m_chars;
    std::vector<std::uint32_t> m_termStart{0};
    std::vector<std::uint32_t> m_postStart{0};
    std::vector<std::uint32_t> m_postings;
    // The unsorted part: each word of each text changed since the last merge, and its slot.
    std::vector<std::pair<QString, std::uint32_t>> m_added;

    // Slots: each text as indexed; a replaced or removed text leaves its slot dead (kNone).
    std::vector<Key> m_slotKey;
    std::vector<std::uint32_t> m_keySlot;
    int m_live = 0;
    int m_dead = 0;
};
