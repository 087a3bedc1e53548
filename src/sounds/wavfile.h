#pragma once

#include <QByteArray>
#include <QList>

// A complete WAV file of 16-bit PCM mono samples at sampleRate samples a second: the RIFF
// header, the format chunk and the data chunk, every number little-endian.
QByteArray waveFile(const QList<qint16> &samples, int sampleRate);
