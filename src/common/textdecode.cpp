/*
 * Turns file bytes into text: decodeUtf8OrCp1251 tries UTF-8 and falls back to decodeCp1251 on any
 * decoding error, and decodeCp1251 sizes a string to one unit per byte and fills it through
 * decodeCp1251Into.
 */
#include "common/textdecode.h"

#include <QStringDecoder>

namespace {

// Windows-1251, bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F. 0x98 is unassigned.
constexpr char16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

} // namespace

char16_t *decodeCp1251Into(QByteArrayView bytes, char16_t *out)
{
    for (const char c : bytes) {
        // Unsigned, so bytes from 0x80 up do not compare as negative and index the table from 0.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            *out++ = char16_t(b);
        else if (b < 0xC0)
            *out++ = kCp1251High[b - 0x80];
        else
            *out++ = char16_t(0x0410 + (b - 0xC0));
    }
    return out;
}

QString decodeCp1251(const QByteArray &bytes)
{
    QString out;
    // Exactly one unit per byte, so the result needs no trimming after decodeCp1251Into fills it.
    out.resize(bytes.size());
    decodeCp1251Into(bytes, reinterpret_cast<char16_t *>(out.data()));
    return out;
}

QString decodeUtf8OrCp1251(const QByteArray &bytes)
{
    // Stateless decodes the whole array in one call; hasError then tells whether any sequence was
    // invalid, and a single bad one sends the whole text to Windows-1251.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeCp1251(bytes);
}
