#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtEndian>

// The three field kinds of a TreeFile payload, all little-endian:
//   TreeText: signed 32-bit byte length L, then L bytes of text, no terminator;
//   Int:      signed 32-bit integer;
//   Byte:     one unsigned byte.
// Texts are written as UTF-8 and read as UTF-8, or as Windows-1251 when the bytes are not
// valid UTF-8 (files written on older Windows systems).

// Appends an integer in little-endian byte order, as every number of the node stream is kept.
template<typename T>
void appendLittleEndian(QByteArray &out, T value)
{
    // NOTE: a resize and a store cost less than QByteArray::append(), which is called for
    // every number of a large notebook.
    const qsizetype at = out.size();
    out.resize(at + qsizetype(sizeof(T)));
    qToLittleEndian<T>(value, out.data() + at);
}

// Appends payload fields to a byte buffer.
class PayloadWriter
{
public:
    explicit PayloadWriter(QByteArray &out) : m_out(out) {}

    void text(const QString &value);
    void integer(qint32 value);
    void byte(quint8 value);

private:
    QByteArray &m_out;
};

// Holds the texts read from one stream. Each text is decoded once, straight into a shared
// block of UTF-16 units, and its QString refers into that block and keeps it alive: a large
// notebook's load allocates a few hundred blocks rather than one buffer per text, and a
// freed tree releases them with a few hundred calls to free(). A string that is changed
// later gets its own buffer as any shared QString does; a block stays until the last text
// in it is gone.
class TextBlocks
{
public:
    TextBlocks() = default;
    ~TextBlocks();
    TextBlocks(const TextBlocks &) = delete;
    TextBlocks &operator=(const TextBlocks &) = delete;

    // Decodes a TreeText's bytes as decodeTreeText() does.
    QString decode(QByteArrayView bytes);

private:
    // Drops the references the current block still holds for texts not handed out.
    void release();

    QTypedArrayData<char16_t> *m_block = nullptr;
    char16_t *m_next = nullptr;
    char16_t *m_end = nullptr;
    int m_unused = 0;
};

// Reads payload fields from one user chunk and never past its end. A field that does not
// fit (a negative or overlong text length, a number cut off by the chunk's end) marks the
// reader as failed; that read and every later one yields an empty text or 0. Texts go into
// blocks when given, otherwise each into its own QString.
class PayloadReader
{
public:
    explicit PayloadReader(QByteArrayView chunk, TextBlocks *blocks = nullptr) : m_data(chunk), m_blocks(blocks) {}

    QString text();
    qint32 integer();
    quint8 byte();

    bool failed() const { return m_failed; }
    qsizetype consumed() const { return m_pos; }

private:
    bool need(qsizetype bytes)
    {
        if (m_failed)
            return false;
        if (bytes < 0 || bytes > m_data.size() - m_pos) {
            m_failed = true;
            return false;
        }
        return true;
    }

    QByteArrayView m_data;
    TextBlocks *m_blocks;
    qsizetype m_pos = 0;
    bool m_failed = false;
};

// Decodes a TreeText's bytes: UTF-8 when valid, otherwise Windows-1251, in one pass over
// valid text.
QString decodeTreeText(QByteArrayView bytes);
