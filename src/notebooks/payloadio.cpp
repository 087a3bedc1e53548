#include "notebooks/payloadio.h"

#include "common/textdecode.h"

#include <QtEndian>

void PayloadWriter::text(const QString &value)
{
    // NOTE: most texts are plain ASCII; those go straight into the buffer.
    const qsizetype length = value.size();
    const QChar *chars = value.constData();
    bool ascii = true;
    for (qsizetype i = 0; i < length; ++i) {
        if (chars[i].unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        const qsizetype at = m_out.size();
        m_out.resize(at + 4 + length);
        char *dst = m_out.data() + at;
        qToLittleEndian<qint32>(qint32(length), dst);
        for (qsizetype i = 0; i < length; ++i)
            dst[4 + i] = char(chars[i].unicode());
        return;
    }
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
    m_out.append(char(value));
}

bool PayloadReader::need(qsizetype bytes)
{
    if (m_failed)
        return false;
    if (bytes < 0 || bytes > m_data.size() - m_pos) {
        m_failed = true;
        return false;
    }
    return true;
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
    return decodeTreeText(bytes);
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
    // NOTE: nearly every text of a notebook is plain ASCII; that path skips the decoder.
    bool ascii = true;
    for (const char c : bytes) {
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes);
    return decodeUtf8OrCp1251(bytes.toByteArray());
}
