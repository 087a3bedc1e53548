#include "notebooks/payloadio.h"

#include "common/textdecode.h"

#include <QStringDecoder>
#include <QtEndian>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// UTF-16 units per text block (64 KB, below the size glibc serves by mmap()), and the
// longest text that goes into a block rather than into its own buffer.
constexpr qsizetype BlockUnits = 32 * 1024;
constexpr qsizetype LongText = 4 * 1024;

// Decodes a TreeText's bytes into out, which has room for bytes.size() + 1 units, and
// returns the units written. ASCII (nearly every text of a notebook) is widened as it is
// checked; from the first other byte on, the rest is decoded as UTF-8. Only bytes that are
// not valid UTF-8 are read a second time, as Windows-1251.
qsizetype decodeInto(QByteArrayView bytes, char16_t *out)
{
    const auto *src = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time; the last sixteen, or two overlapping eights for a shorter
    // text, cover the rest without a byte-wise loop.
    const __m128i zero = _mm_setzero_si128();
    auto widen16 = [&](qsizetype at) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + at));
        if (_mm_movemask_epi8(chunk) != 0)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at), _mm_unpacklo_epi8(chunk, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at + 8), _mm_unpackhi_epi8(chunk, zero));
        return true;
    };
    if (size >= 16) {
        while (i + 16 <= size && widen16(i))
            i += 16;
        if (i + 16 > size && i < size && widen16(size - 16))
            i = size;
    } else if (size >= 8) {
        const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(src));
        const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(src + size - 8));
        if (_mm_movemask_epi8(_mm_or_si128(first, last)) == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(first, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + size - 8), _mm_unpacklo_epi8(last, zero));
            i = size;
        }
    }
#endif
    for (; i < size && src[i] < 0x80; ++i)
        out[i] = src[i];
    if (i == size)
        return size;
    // A byte order mark is dropped at the start of a text only, as a decoder of the whole
    // text would.
    QStringDecoder::Flags flags = QStringDecoder::Flag::Stateless;
    if (i > 0)
        flags |= QStringDecoder::Flag::ConvertInitialBom;
    QStringDecoder utf8(QStringDecoder::Utf8, flags);
    QChar *const start = reinterpret_cast<QChar *>(out);
    QChar *const end = utf8.appendToBuffer(start + i, bytes.sliced(i));
    if (!utf8.hasError())
        return end - start;
    return decodeCp1251Into(bytes, out) - out;
}

} // namespace

void PayloadWriter::text(const QString &value)
{
    // NOTE: most texts are plain ASCII; those are narrowed and checked in one pass straight
    // into the buffer. Any other text is written again as UTF-8 over what was written.
    const qsizetype length = value.size();
    const qsizetype at = m_out.size();
    m_out.resize(at + 4 + length);
    char *dst = m_out.data() + at;
    const QChar *chars = value.constData();
    const auto *src = reinterpret_cast<const char16_t *>(chars);
    char *const text = dst + 4;
    char16_t seen = 0;
    qsizetype i = 0;
#ifdef __SSE2__
    // Sixteen units at a time, the last sixteen (or two overlapping eights for a shorter
    // text) overlapping what is done. Packing saturates units above 0xFF, which the check
    // below sees anyway.
    __m128i seenWide = _mm_setzero_si128();
    auto narrow16 = [&](qsizetype from) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + from));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + from + 8));
        seenWide = _mm_or_si128(seenWide, _mm_or_si128(low, high));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(text + from), _mm_packus_epi16(low, high));
    };
    auto narrow8 = [&](qsizetype from) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + from));
        seenWide = _mm_or_si128(seenWide, units);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(text + from), _mm_packus_epi16(units, units));
    };
    if (length >= 16) {
        for (; i + 16 <= length; i += 16)
            narrow16(i);
        if (i < length)
            narrow16(length - 16);
        i = length;
    } else if (length >= 8) {
        narrow8(0);
        narrow8(length - 8);
        i = length;
    }
    // Any unit with a bit at or above 0x80 makes the mask non-zero.
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(seenWide, _mm_set1_epi16(-0x80)), _mm_setzero_si128())) != 0xFFFF)
        seen = 0x80;
#endif
    for (; i < length; ++i) {
        seen |= src[i];
        text[i] = char(src[i]);
    }
    if (seen < 0x80) {
        qToLittleEndian<qint32>(qint32(length), dst);
        return;
    }
    m_out.truncate(at);
    const QByteArray utf8 = value.toUtf8();
    appendLittleEndian<qint32>(m_out, qint32(utf8.size()));
    m_out.append(utf8);
}

void PayloadWriter::integer(qint32 value)
{
    appendLittleEndian<qint32>(m_out, value);
}

void PayloadWriter::byte(quint8 value)
{
    appendLittleEndian<quint8>(m_out, value);
}

TextBlocks::~TextBlocks()
{
    release();
}

void TextBlocks::release()
{
    // The block was given one reference per text it can hold; those not handed out go now,
    // and the block goes with them when no text of it is left.
    if (m_block && m_block->ref_.fetchAndSubOrdered(m_unused) == m_unused)
        QTypedArrayData<char16_t>::deallocate(m_block);
    m_block = nullptr;
    m_next = m_end = nullptr;
    m_unused = 0;
}

QString TextBlocks::decode(QByteArrayView bytes)
{
    const qsizetype room = bytes.size() + 2; // the decoder's spare unit and the terminator
    if (bytes.isEmpty() || room > LongText)
        return decodeTreeText(bytes);
    if (m_end - m_next < room) {
        release();
        auto [block, data] = QTypedArrayData<char16_t>::allocate(BlockUnits);
        if (!block)
            qBadAlloc();
        m_block = block;
        m_next = data;
        m_end = data + BlockUnits;
        // NOTE: the references are taken in advance, one per text the block can hold, so
        // that handing out a text costs no atomic operation; release() returns the rest.
        // Every text takes at least two units.
        m_unused = int(BlockUnits / 2 + 1);
        m_block->ref_.storeRelaxed(m_unused);
    }
    char16_t *const start = m_next;
    const qsizetype length = decodeInto(bytes, start);
    start[length] = 0; // QString keeps its text terminated
    // NOTE: a QString is a reference-counted header, a pointer to its first unit and a
    // length; Qt allows the pointer anywhere in the header's block, which makes a QString
    // that shares the block with others and detaches from it when it is changed.
    m_next = start + length + 1;
    --m_unused;
    return QString(QString::DataPointer(m_block, start, length));
}

QString PayloadReader::text()
{
    if (!need(4))
        return {};
    const qint32 length = qFromLittleEndian<qint32>(m_data.data() + m_pos);
    if (length < 0) {
        m_failed = true;
        return {};
    }
    if (!need(4 + qsizetype(length)))
        return {};
    m_pos += 4;
    const QByteArrayView bytes = m_data.sliced(m_pos, length);
    m_pos += length;
    return m_blocks ? m_blocks->decode(bytes) : decodeTreeText(bytes);
}

qint32 PayloadReader::integer()
{
    if (!need(4))
        return 0;
    const qint32 value = qFromLittleEndian<qint32>(m_data.data() + m_pos);
    m_pos += 4;
    return value;
}

quint8 PayloadReader::byte()
{
    if (!need(1))
        return 0;
    return quint8(m_data[m_pos++]);
}

QString decodeTreeText(QByteArrayView bytes)
{
    if (bytes.isEmpty()) {
        // Empty, not null, as QString::fromLatin1() makes it; copies of it allocate nothing.
        static const QString empty = QString::fromLatin1(QByteArrayView("", 0));
        return empty;
    }
    QString text(bytes.size() + 1, Qt::Uninitialized);
    text.truncate(decodeInto(bytes, reinterpret_cast<char16_t *>(text.data())));
    return text;
}
