#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Text read from files that may have been written on older Windows systems: bytes that are
// valid UTF-8 are UTF-8; anything else is Windows-1251 (the Cyrillic code page).
QString decodeUtf8OrCp1251(const QByteArray &bytes);

// Decodes Windows-1251 bytes; every byte maps to one character.
QString decodeCp1251(const QByteArray &bytes);
// The same into out, which has room for bytes.size() units; returns the end of the output.
char16_t *decodeCp1251Into(QByteArrayView bytes, char16_t *out);
