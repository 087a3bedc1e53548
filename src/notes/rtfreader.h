#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// How reading went. Damaged input still ends in a readable document holding what could be
// read; complete is false then and problem says in a sentence what was wrong. The same goes
// for input holding what the reader leaves out (below).
struct RtfReadResult
{
    bool complete = true;
    QString problem;
};

// Replaces the document's content by the Rich Text Format in rtf: paragraphs, line breaks,
// tabs, and the character formats bold, italic, underline, strike-out, size, colour and font
// family. Text escaped as \'hh is decoded by the file's code page (\ansicpg: 1251 or 1252,
// the default) or by the Cyrillic charset of its font; \uN by its own number, skipping the
// \ucN fallback characters after it. Tables of styles and information, and every group
// marked ignorable, are left out, and so is what the reader does not know.
//
// What a word processor's document may hold beyond that is left out too, keeping its text:
// pictures, embedded objects and drawings, tables (a tab after each cell, a paragraph for
// each row), the instructions of fields (a link keeps its shown text, not its target),
// headers, footers, footnotes and comments, and paragraph alignment and indents. Such a
// document is read as not complete, and problem names what was left out: written back, it
// would lose them. Paragraph spacing is neither kept nor counted.
//
// Any input is safe: braces need not balance, escapes may be cut off, numbers are clamped,
// and groups nested deeper than rtfMaxDepth keep the formatting of the level above them.
// The reader keeps no history in the document's undo stack.
RtfReadResult readRtf(const QByteArray &rtf, QTextDocument &document);

inline constexpr int rtfMaxDepth = 256;
