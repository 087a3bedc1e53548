#pragma once

#include <QByteArray>

class QTextDocument;

// The document in Rich Text Format, as word processors (and the program's own reader) read
// it: a font table and a colour table, one \par after each paragraph, the character formats
// bold, italic, underline, strike-out, size, colour and font family, written only where they
// change. Every character outside ASCII goes out as \uN? (UTF-16 units, so characters beyond
// the Basic Multilingual Plane become a surrogate pair), and the file itself is plain ASCII.
QByteArray writeRtf(const QTextDocument &document);
