/*
 * Builds a WAV file in memory: a 44-byte header of the RIFF, "fmt " and "data" chunk headers, then
 * each sample written little-endian through the append helper.
 */
#include "sounds/wavfile.h"

#include <QtEndian>

namespace {

template <typename T>
void append(QByteArray &bytes, T value)
{
    char little[sizeof(T)];
    qToLittleEndian<T>(value, little);
    bytes.append(little, sizeof(T));
}

} // namespace

QByteArray waveFile(const QList<qint16> &samples, int sampleRate)
{
    constexpr quint16 Pcm = 1;
    constexpr quint16 Channels = 1;
    constexpr quint16 BitsPerSample = 16;
    constexpr quint16 BlockAlign = Channels * BitsPerSample / 8;
    // Two bytes per mono sample, so 100 samples give a data chunk of 200 bytes.
    const auto dataSize = quint32(samples.size() * BlockAlign);

    QByteArray bytes;
    // 44 is the header: 12 bytes of RIFF, size and "WAVE", 24 of the format chunk and 8 of the
    // data chunk's name and size.
    bytes.reserve(44 + int(dataSize));
    bytes.append("RIFF");
    // What follows the size field: "WAVE", the 24 bytes of the format chunk, the data chunk.
    append<quint32>(bytes, 4 + 24 + 8 + dataSize);
    bytes.append("WAVE");
    bytes.append("fmt ");
    append<quint32>(bytes, 16);
    append<quint16>(bytes, Pcm);
    append<quint16>(bytes, Channels);
    append<quint32>(bytes, quint32(sampleRate));
    // Bytes per second: at 22050 samples a second and 2 bytes each this writes 44100.
    append<quint32>(bytes, quint32(sampleRate) * BlockAlign);
    append<quint16>(bytes, BlockAlign);
    append<quint16>(bytes, BitsPerSample);
    bytes.append("data");
    append<quint32>(bytes, dataSize);
    for (const qint16 sample : samples)
        append<qint16>(bytes, sample);
    return bytes;
}
