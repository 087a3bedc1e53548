/*
 * Parses Rich Text Format bytes into a QTextDocument in one pass, without recursion. Reader walks
 * the bytes and keeps a stack of group states for formatting and destination. Each control word,
 * looked up in the word table, changes the state, feeds the font or colour table, or inserts text.
 * Text gathers in a pending run that is inserted as one piece whenever the formatting changes, a
 * paragraph starts or reading ends. What the textboard cannot hold is recorded as LeftOut flags
 * and, together with structural problems, becomes the result's message; readRtf clears the
 * document and runs the reader with undo switched off.
 */
#include "notes/rtfreader.h"

#include "common/textdecode.h"

#include <QColor>
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <limits>
#include <string_view>
#include <unordered_map>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("RtfReader", text);
}

// Windows-1252, bytes 0x80..0x9F; the other bytes are the Latin-1 characters of their value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// ASCII passes through unchanged. Code page 1251 goes through the shared decoder one byte at a
// time. Any other code page is read as 1252: the table for 0x80..0x9F, Latin-1 above it.
char16_t decodeByte(int codePage, unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (codePage == 1251)
        return decodeCp1251(QByteArray(1, char(byte))).at(0).unicode();
    if (byte < 0xA0)
        return kCp1252High[byte - 0x80];
    return byte;
}

// The font charset whose text codePage() decodes as code page 1251.
constexpr int kCharsetCyrillic = 204;
// Numbers beyond this are clamped; no control word needs more.
constexpr qint64 kNumberLimit = 1'000'000'000;
// Longer words are no word the reader knows; they are read to their end and skipped.
constexpr int kMaxWordLength = 32;

// Where the current group's text goes: into the document, nowhere, into a font table family name,
// or into colour table entries.
enum class Destination : quint8 { Text, Skip, FontTable, ColorTable };

// What a group inherits from the group around it.
struct State
{
    Destination destination = Destination::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int halfPoints = 0; // 0: no size given, the document's default
    int color = 0;      // index into the colour table; 0: automatic
    int font = -1;      // number in the font table; -1: the default font
    int unicodeSkip = 1;

    // Compares only character formatting, so a change of destination or unicodeSkip between groups
    // does not split a run of text.
    bool sameRunAs(const State &o) const
    {
        return bold == o.bold && italic == o.italic && underline == o.underline
            && strike == o.strike && halfPoints == o.halfPoints && color == o.color
            && font == o.font;
    }
};

struct FontEntry
{
    QString family;
    int charset = 0;
};

// The reader's meaning of a control word; several RTF words share one meaning, and any word
// missing from words() is Unknown.
enum class Word {
    Unknown, Bin, SkipDestination, LostDestination, FontTable, ColorTable, AnsiCodePage,
    DefaultFont, UnicodeSkip, Unicode, Par, Line, Tab, Cell, Row, TableDefinition, Align, Indent,
    Plain, Bold, Italic, Underline, UnderlineNone, Strike, FontSize, Color, Font, FontCharset,
    Red, Green, Blue, Special,
};

// What a document may hold that the textboard cannot: read, its text is kept and the rest
// left out, and the reading is not complete.
enum LeftOut : unsigned {
    LeftOutPictures = 1,
    LeftOutObjects = 2,
    LeftOutTables = 4,
    LeftOutFields = 8,
    LeftOutNotes = 16,
    LeftOutLayout = 32,
};

// The groups whose content is lost when they are skipped, and what they hold.
unsigned lostBy(std::string_view word)
{
    static const std::unordered_map<std::string_view, unsigned> map = {
        {"pict", LeftOutPictures},
        {"object", LeftOutObjects},
        {"objdata", LeftOutObjects},
        {"shpinst", LeftOutObjects},
        {"do", LeftOutObjects},
        {"header", LeftOutNotes},
        {"headerl", LeftOutNotes},
        {"headerr", LeftOutNotes},
        {"headerf", LeftOutNotes},
        {"footer", LeftOutNotes},
        {"footerl", LeftOutNotes},
        {"footerr", LeftOutNotes},
        {"footerf", LeftOutNotes},
        {"footnote", LeftOutNotes},
        {"annotation", LeftOutNotes},
        {"fldinst", LeftOutFields},
        {"xe", LeftOutFields},
        {"tc", LeftOutFields},
    };
    const auto it = map.find(word);
    return it == map.end() ? 0 : it->second;
}

// Keys are views of static literals, so the map can be searched with views into the input without
// copying them.
const std::unordered_map<std::string_view, Word> &words()
{
    static const std::unordered_map<std::string_view, Word> map = {
        {"bin", Word::Bin},
        {"fonttbl", Word::FontTable},
        {"colortbl", Word::ColorTable},
        {"stylesheet", Word::SkipDestination},
        {"info", Word::SkipDestination},
        {"filetbl", Word::SkipDestination},
        {"revtbl", Word::SkipDestination},
        {"listtable", Word::SkipDestination},
        {"listoverridetable", Word::SkipDestination},
        {"pict", Word::LostDestination},
        {"object", Word::LostDestination},
        {"objdata", Word::LostDestination},
        {"shpinst", Word::LostDestination},
        {"do", Word::LostDestination},
        {"header", Word::LostDestination},
        {"headerl", Word::LostDestination},
        {"headerr", Word::LostDestination},
        {"headerf", Word::LostDestination},
        {"footer", Word::LostDestination},
        {"footerl", Word::LostDestination},
        {"footerr", Word::LostDestination},
        {"footerf", Word::LostDestination},
        {"footnote", Word::LostDestination},
        {"annotation", Word::LostDestination},
        {"fldinst", Word::LostDestination},
        {"xe", Word::LostDestination},
        {"tc", Word::LostDestination},
        {"ansicpg", Word::AnsiCodePage},
        {"deff", Word::DefaultFont},
        {"uc", Word::UnicodeSkip},
        {"u", Word::Unicode},
        {"par", Word::Par},
        {"row", Word::Row},
        {"nestrow", Word::Row},
        {"nestcell", Word::Cell},
        {"trowd", Word::TableDefinition},
        {"intbl", Word::TableDefinition},
        {"qc", Word::Align},
        {"qr", Word::Align},
        {"qj", Word::Align},
        {"qd", Word::Align},
        {"li", Word::Indent},
        {"ri", Word::Indent},
        {"fi", Word::Indent},
        {"lin", Word::Indent},
        {"rin", Word::Indent},
        {"sect", Word::Par},
        {"page", Word::Par},
        {"line", Word::Line},
        {"tab", Word::Tab},
        {"cell", Word::Cell},
        {"plain", Word::Plain},
        {"b", Word::Bold},
        {"i", Word::Italic},
        {"ul", Word::Underline},
        {"uld", Word::Underline},
        {"uldb", Word::Underline},
        {"uldash", Word::Underline},
        {"uldashd", Word::Underline},
        {"uldashdd", Word::Underline},
        {"ulth", Word::Underline},
        {"ulw", Word::Underline},
        {"ulwave", Word::Underline},
        {"ulnone", Word::UnderlineNone},
        {"strike", Word::Strike},
        {"striked", Word::Strike},
        {"fs", Word::FontSize},
        {"cf", Word::Color},
        {"f", Word::Font},
        {"fcharset", Word::FontCharset},
        {"red", Word::Red},
        {"green", Word::Green},
        {"blue", Word::Blue},
        {"emdash", Word::Special},
        {"endash", Word::Special},
        {"bullet", Word::Special},
        {"lquote", Word::Special},
        {"rquote", Word::Special},
        {"ldblquote", Word::Special},
        {"rdblquote", Word::Special},
        {"emspace", Word::Special},
        {"enspace", Word::Special},
    };
    return map;
}

// Only reached for Word::Special, whose words are all listed here; the replacement character
// covers anything else.
char16_t specialCharacter(std::string_view word)
{
    static const std::unordered_map<std::string_view, char16_t> map = {
        {"emdash", 0x2014}, {"endash", 0x2013}, {"bullet", 0x2022},
        {"lquote", 0x2018}, {"rquote", 0x2019}, {"ldblquote", 0x201C},
        {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002},
    };
    const auto it = map.find(word);
    return it == map.end() ? 0xFFFD : it->second;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// -1 for a byte that is not a hex digit, which controlSymbol takes as the end of an incomplete
// escape.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One pass over the input, a loop and an explicit stack of group states: nothing the input
// contains makes the reader recurse.
class Reader
{
public:
    // The stack starts with one default state for text outside any group. A missing header is only
    // reported; reading goes on either way.
    Reader(const QByteArray &rtf, QTextDocument &document)
        : m_p(rtf.constData()), m_end(rtf.constData() + rtf.size()), m_cursor(&document)
    {
        m_stack.append(State());
        m_hasHeader = rtf.startsWith("{\\rtf");
    }

    RtfReadResult read()
    {
        // One edit block makes all insertions a single change of the document.
        m_cursor.beginEditBlock();
        bool ended = false;
        while (m_p < m_end && !ended) {
            const char c = *m_p++;
            switch (c) {
            case '{':
                m_fallbackLeft = 0;
                openGroup();
                break;
            case '}':
                m_fallbackLeft = 0;
                // Closing the outermost group stops reading; bytes after it are ignored.
                ended = closeGroup();
                break;
            case '\\':
                controlSequence();
                break;
            case '\r':
            // Raw line breaks are not text in RTF; only \par, or a backslash before a line break,
            // makes a paragraph.
            case '\n':
                break;
            default:
                textByte(static_cast<unsigned char>(c), true);
            }
        }
        // Inserts the last run, which no formatting change or paragraph has flushed yet.
        flush();
        m_cursor.endEditBlock();

        RtfReadResult result;
        QString problem;
        // Only the first structural problem is reported, in this order of precedence; the kinds
        // left out are added after it.
        if (!m_hasHeader)
            problem = tr("The text does not begin with a Rich Text Format header.");
        else if (m_depth > 0)
            problem = tr("The text ends before all its groups are closed.");
        else if (m_strayClose)
            problem = tr("The text closes more groups than it opens.");
        else if (m_tooDeep)
            problem = tr("Groups are nested deeper than %1 levels; their formatting was left out.")
                          .arg(rtfMaxDepth);
        if (m_leftOut != 0) {
            QStringList kinds;
            // QT_TRANSLATE_NOOP only marks the names for translation; tr translates them below.
            const std::pair<unsigned, const char *> names[] = {
                {LeftOutPictures, QT_TRANSLATE_NOOP("RtfReader", "pictures")},
                {LeftOutObjects, QT_TRANSLATE_NOOP("RtfReader", "embedded objects and drawings")},
                {LeftOutTables, QT_TRANSLATE_NOOP("RtfReader", "tables")},
                {LeftOutFields, QT_TRANSLATE_NOOP("RtfReader", "fields such as link targets")},
                {LeftOutNotes, QT_TRANSLATE_NOOP("RtfReader", "headers, footers, footnotes and comments")},
                {LeftOutLayout, QT_TRANSLATE_NOOP("RtfReader", "paragraph alignment and indents")},
            };
            for (const auto &[kind, name] : names) {
                if (m_leftOut & kind)
                    kinds << tr(name);
            }
            const QString leftOut =
                tr("What the textboard cannot hold was left out: %1.").arg(kinds.join(QStringLiteral(", ")));
            problem = problem.isEmpty() ? leftOut : problem + u' ' + leftOut;
        }
        if (!problem.isEmpty()) {
            result.complete = false;
            result.problem = problem;
        }
        return result;
    }

private:
    State &state() { return m_stack.last(); }
    // Beyond rtfMaxDepth no states are pushed, but m_depth keeps counting so that braces still
    // balance.
    bool deep() const { return m_depth > rtfMaxDepth; }

    Destination destination() const
    {
        // A skip begun beyond the stack overrides the top state's destination until its group
        // closes.
        return m_deepSkipFrom != 0 ? Destination::Skip : m_stack.last().destination;
    }

    void setDestination(Destination destination)
    {
        if (deep()) {
            // Beyond the stack only skipping can be remembered: from this depth down.
            if (destination == Destination::Skip && m_deepSkipFrom == 0)
                m_deepSkipFrom = m_depth;
            return;
        }
        state().destination = destination;
    }

    void openGroup()
    {
        ++m_depth;
        // Past the limit a group shares the top state, so its formatting words are dropped and
        // m_tooDeep is reported.
        if (deep())
            m_tooDeep = true;
        else
            m_stack.append(m_stack.last());
    }

    // Returns true when the outermost group closed: the document ends there.
    bool closeGroup()
    {
        if (m_depth == 0) {
            // A stray close leaves the depth at 0, and reading goes on.
            m_strayClose = true;
            return false;
        }
        if (m_depth == m_deepSkipFrom)
            m_deepSkipFrom = 0;
        if (!deep()) {
            // A font table's last entry may end at the group's close without a ';', so it is
            // committed here.
            if (state().destination == Destination::FontTable)
                commitFont();
            m_stack.removeLast();
        }
        --m_depth;
        // In "{\rtf1 ...}" the first brace opens depth 1, and its closing brace returns true.
        return m_depth == 0;
    }

    void controlSequence()
    {
        if (m_p == m_end)
            return;
        if (!isLetter(*m_p)) {
            controlSymbol(*m_p++);
            return;
        }
        const char *start = m_p;
        while (m_p < m_end && isLetter(*m_p))
            ++m_p;
        const std::string_view word(start, size_t(m_p - start));
        bool hasParam = false;
        qint64 param = 0;
        bool negative = false;
        // A minus counts only when a digit follows it; otherwise it stays in the input as text.
        if (m_p < m_end && *m_p == '-' && m_p + 1 < m_end && isDigit(m_p[1])) {
            negative = true;
            ++m_p;
        }
        while (m_p < m_end && isDigit(*m_p)) {
            hasParam = true;
            // Clamping at each step keeps the value at most kNumberLimit, so int(param) cannot
            // overflow: \fs99999999999 gives 1,000,000,000.
            param = qMin(param * 10 + (*m_p - '0'), kNumberLimit);
            ++m_p;
        }
        if (negative)
            param = -param;
        // One space after a control word is its delimiter, not text.
        if (m_p < m_end && *m_p == ' ')
            ++m_p;
        // An overlong word becomes the empty name, which matches no entry and acts as Unknown.
        controlWord(word.size() > size_t(kMaxWordLength) ? std::string_view() : word, hasParam,
                    int(param));
    }

    void controlSymbol(char symbol)
    {
        if (symbol == '\'') {
            // An incomplete escape inserts nothing; the bytes it did not consume are read again as
            // ordinary input.
            const int high = m_p < m_end ? hexValue(m_p[0]) : -1;
            if (high < 0)
                return;
            ++m_p;
            const int low = m_p < m_end ? hexValue(m_p[0]) : -1;
            if (low < 0)
                return; // a cut-off escape stands for nothing
            ++m_p;
            // Escaped bytes pass raw as false, so an escaped ';' inside the font table is part of
            // a name, not the end of an entry.
            textByte(static_cast<unsigned char>(high * 16 + low), false);
            return;
        }
        // Every control symbol and word counts as one character of a \u's fallback.
        if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
            return;
        }
        switch (symbol) {
        // \* skips the rest of the group, including a table word that follows it.
        case '*':
            setDestination(Destination::Skip);
            break;
        case '\\':
        case '{':
        case '}':
            textChar(char16_t(symbol), false);
            break;
        case '~':
            textChar(0x00A0, false);
            break;
        case '_':
            textChar(0x2011, false);
            break;
        // A backslash before a raw line break is a paragraph break.
        case '\r':
        case '\n':
            paragraph();
            break;
        default:
            break; // optional hyphens, index marks and what the reader does not know
        }
    }

    void controlWord(std::string_view name, bool hasParam, int param)
    {
        const auto found = words().find(name);
        const Word word = found == words().end() ? Word::Unknown : found->second;
        if (word == Word::Bin) {
            // Binary data is never text, whatever group it is in.
            const qint64 skip = qBound(qint64(0), qint64(hasParam ? param : 0), qint64(m_end - m_p));
            m_p += skip;
            if (skip > 0 && destination() != Destination::Skip)
                m_leftOut |= LeftOutObjects;
            return;
        }
        if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
            return;
        }
        // A toggle word without a parameter, or with a non-zero one, switches on: \b turns bold
        // on, \b0 turns it off.
        const bool on = !hasParam || param != 0;
        switch (word) {
        case Word::SkipDestination:
            setDestination(Destination::Skip);
            return;
        case Word::LostDestination:
            // Also inside a group skipped already: a picture behind an ignorable group is
            // still a picture.
            m_leftOut |= lostBy(name);
            setDestination(Destination::Skip);
            return;
        case Word::FontTable:
            // A table word inside a skipped group stays skipped.
            if (destination() != Destination::Skip)
                setDestination(Destination::FontTable);
            return;
        case Word::ColorTable:
            if (destination() != Destination::Skip) {
                setDestination(Destination::ColorTable);
                // Components start at -1, so an entry that gives none becomes the automatic colour
                // in commitColor.
                m_red = m_green = m_blue = -1;
            }
            return;
        default:
            break;
        }

        switch (destination()) {
        case Destination::Skip:
            return;
        case Destination::FontTable:
            if (word == Word::Font) {
                // A new \f entry first commits the previous one, in case that entry's ';' was
                // missing.
                commitFont();
                m_fontNumber = param;
                m_fontCharset = 0;
            } else if (word == Word::FontCharset) {
                m_fontCharset = param;
            } else if (word == Word::Unicode) {
                unicode(hasParam, param);
            }
            return;
        case Destination::ColorTable:
            if (word == Word::Red)
                m_red = qBound(0, param, 255);
            else if (word == Word::Green)
                m_green = qBound(0, param, 255);
            else if (word == Word::Blue)
                m_blue = qBound(0, param, 255);
            return;
        case Destination::Text:
            break;
        }

        switch (word) {
        case Word::AnsiCodePage:
            // The code page for bytes whose font charset is not Cyrillic.
            m_codePage = param;
            return;
        case Word::DefaultFont:
            m_defaultFont = param;
            return;
        case Word::Unicode:
            unicode(hasParam, param);
            return;
        case Word::Par:
            paragraph();
            return;
        case Word::Line:
            textChar(QChar::LineSeparator, false);
            return;
        case Word::Tab:
            textChar(u'\t', false);
            return;
        case Word::Cell:
            // A table becomes lines with a tab after each cell.
            m_leftOut |= LeftOutTables;
            textChar(u'\t', false);
            return;
        case Word::Row:
            m_leftOut |= LeftOutTables;
            paragraph();
            return;
        case Word::TableDefinition:
            m_leftOut |= LeftOutTables;
            return;
        case Word::Align:
            m_leftOut |= LeftOutLayout;
            return;
        case Word::Indent:
            if (hasParam && param != 0)
                m_leftOut |= LeftOutLayout;
            return;
        case Word::Special:
            textChar(specialCharacter(name), false);
            return;
        default:
            break;
        }

        // Formatting: groups below the stack's depth keep the formatting of the level above.
        if (deep())
            return;
        State &s = state();
        switch (word) {
        case Word::UnicodeSkip:
            s.unicodeSkip = qBound(0, hasParam ? param : 1, 64);
            break;
        case Word::Plain:
            s.bold = s.italic = s.underline = s.strike = false;
            s.halfPoints = 0;
            s.color = 0;
            s.font = -1;
            break;
        case Word::Bold:
            s.bold = on;
            break;
        case Word::Italic:
            s.italic = on;
            break;
        case Word::Underline:
            s.underline = on;
            break;
        case Word::UnderlineNone:
            s.underline = false;
            break;
        case Word::Strike:
            s.strike = on;
            break;
        case Word::FontSize:
            // \fs without a positive size gives 24 half-points (12 pt); other sizes are bounded to
            // 1..1638 pt.
            s.halfPoints = hasParam && param > 0 ? qBound(2, param, 3276) : 24;
            break;
        case Word::Color:
            s.color = qMax(0, hasParam ? param : 0);
            break;
        case Word::Font:
            s.font = hasParam ? param : -1;
            break;
        default:
            break; // paragraph properties and what the reader does not know
        }
    }

    void unicode(bool hasParam, int param)
    {
        if (!hasParam)
            return;
        const int value = param < 0 ? param + 65536 : param;
        textChar(value >= 0 && value <= 0xFFFF ? char16_t(value) : char16_t(0xFFFD), true);
        // The next unicodeSkip characters are the fallback for readers without Unicode and are
        // dropped.
        m_fallbackLeft = m_stack.last().unicodeSkip;
    }

    int codePage() const
    {
        const Destination d = destination();
        // Inside the font table the charset of the entry being read applies. Elsewhere the current
        // font's applies, or the default font's when none is set; an unknown font number gives
        // charset 0.
        const int charset = d == Destination::FontTable
            ? m_fontCharset
            : m_fonts.value(m_stack.last().font >= 0 ? m_stack.last().font : m_defaultFont).charset;
        return charset == kCharsetCyrillic ? 1251 : m_codePage;
    }

    // A byte of text, written as it is (raw) or as a \'hh escape.
    void textByte(unsigned char byte, bool raw)
    {
        if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
            return;
        }
        switch (destination()) {
        case Destination::Skip:
            return;
        case Destination::ColorTable:
            if (byte == ';')
                commitColor();
            return;
        case Destination::FontTable:
            // Only a raw ';' ends a font entry.
            if (byte == ';' && raw)
                commitFont();
            else
                textChar(decodeByte(codePage(), byte), true);
            return;
        case Destination::Text:
            textChar(decodeByte(codePage(), byte), true);
            return;
        }
    }

    // A character of text. fallbackDone: the fallback count was already checked.
    void textChar(char16_t c, bool fallbackDone)
    {
        if (!fallbackDone && m_fallbackLeft > 0) {
            --m_fallbackLeft;
            return;
        }
        const Destination d = destination();
        if (d == Destination::FontTable) {
            // A family name is one line of printable text.
            if (m_fontNumber != kNoFont && m_fontName.size() < 256 && c >= 0x20
                && c != QChar::LineSeparator && c != QChar::ParagraphSeparator) {
                m_fontName += QChar(c);
            }
            return;
        }
        if (d != Destination::Text)
            return;
        // Characters that would make blocks, frames or objects of the document's structure.
        if (c == QChar::ParagraphSeparator) {
            paragraph();
            return;
        }
        if ((c < 0x20 && c != u'\t') || c == QChar::ObjectReplacementCharacter || c == 0xFDD0
            || c == 0xFDD1 || c == 0xFEFF) {
            return;
        }
        // The block for a paragraph ended earlier is inserted only now that text follows it.
        if (m_paragraphEnded) {
            flush();
            m_cursor.insertBlock();
            m_paragraphEnded = false;
        }
        // A change of formatting closes the pending run, so each run is inserted with a single
        // format.
        if (!m_pending.isEmpty() && !m_pendingState.sameRunAs(m_stack.last()))
            flush();
        if (m_pending.isEmpty())
            m_pendingState = m_stack.last();
        m_pending += QChar(c);
    }

    // A \par ends the paragraph; the next one begins only with what follows it, so the
    // \par after the last paragraph makes no empty paragraph.
    void paragraph()
    {
        if (destination() != Destination::Text)
            return;
        // A second \par in a row makes the earlier paragraph's block now: "a\par\par b" gives the
        // blocks "a", an empty one, and "b".
        if (m_paragraphEnded) {
            flush();
            m_cursor.insertBlock();
        }
        m_paragraphEnded = true;
    }

    void flush()
    {
        if (m_pending.isEmpty())
            return;
        // Half of a surrogate pair without its other half is no character.
        for (qsizetype i = 0; i < m_pending.size(); ++i) {
            const QChar c = m_pending.at(i);
            if (c.isHighSurrogate() && i + 1 < m_pending.size() && m_pending.at(i + 1).isLowSurrogate())
                ++i;
            else if (c.isSurrogate())
                m_pending[i] = QChar(QChar::ReplacementCharacter);
        }
        m_cursor.insertText(m_pending, formatOf(m_pendingState));
        m_pending.clear();
    }

    QTextCharFormat formatOf(const State &s) const
    {
        QTextCharFormat format;
        if (s.bold)
            format.setFontWeight(QFont::Bold);
        if (s.italic)
            format.setFontItalic(true);
        if (s.underline)
            format.setFontUnderline(true);
        if (s.strike)
            format.setFontStrikeOut(true);
        if (s.halfPoints > 0)
            format.setFontPointSize(s.halfPoints / 2.0);
        // Colour 0, an index past the table, and automatic entries all leave the default colour.
        if (s.color > 0 && s.color < m_colors.size() && m_colors.at(s.color).isValid())
            format.setForeground(m_colors.at(s.color));
        // The default font is left unset, so the document's own font applies.
        if (s.font >= 0 && s.font != m_defaultFont) {
            const QString family = m_fonts.value(s.font).family;
            if (!family.isEmpty())
                format.setFontFamilies({family});
        }
        return format;
    }

    void commitFont()
    {
        // The first definition of a font number wins; a repeated one is discarded.
        if (m_fontNumber != kNoFont && !m_fonts.contains(m_fontNumber))
            m_fonts.insert(m_fontNumber, {m_fontName.trimmed(), m_fontCharset});
        m_fontNumber = kNoFont;
        m_fontName.clear();
        m_fontCharset = 0;
    }

    void commitColor()
    {
        // An entry without components is the automatic colour.
        if (m_colors.size() < 4096) {
            m_colors.append(m_red < 0 && m_green < 0 && m_blue < 0
                                ? QColor()
                                : QColor(qMax(0, m_red), qMax(0, m_green), qMax(0, m_blue)));
        }
        m_red = m_green = m_blue = -1;
    }

    // Marks that no font entry is open; parameters are clamped to ±1,000,000,000, so no \f can
    // produce this value.
    static constexpr int kNoFont = std::numeric_limits<int>::min();

    const char *m_p;
    const char *const m_end;
    QTextCursor m_cursor;
    bool m_hasHeader = false;
    bool m_strayClose = false;
    bool m_tooDeep = false;
    unsigned m_leftOut = 0; // LeftOut flags

    QList<State> m_stack; // the states of the open groups down to rtfMaxDepth
    int m_depth = 0;      // the real depth of the open groups
    // The depth at which a skip began beyond the stack; 0 when there is none.
    int m_deepSkipFrom = 0;
    int m_fallbackLeft = 0;

    // Bytes decode as 1252 until \ansicpg names another code page.
    int m_codePage = 1252;
    int m_defaultFont = 0;
    QHash<int, FontEntry> m_fonts;
    int m_fontNumber = kNoFont;
    int m_fontCharset = 0;
    QString m_fontName;
    QList<QColor> m_colors;
    int m_red = -1, m_green = -1, m_blue = -1;

    // Text not yet inserted, its formatting, and whether a paragraph has ended whose block has not
    // been made yet.
    QString m_pending;
    State m_pendingState;
    bool m_paragraphEnded = false;
};

} // namespace

RtfReadResult readRtf(const QByteArray &rtf, QTextDocument &document)
{
    const bool undoRedo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    // Clearing first makes the read replace all content; undo stays off during the read, so the
    // read leaves no undo step.
    document.clear();
    const RtfReadResult result = Reader(rtf, document).read();
    document.setUndoRedoEnabled(undoRedo);
    return result;
}
